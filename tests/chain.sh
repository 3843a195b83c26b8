#!/usr/bin/env bash
# Prints the structure of N+1 levels of [ a1 | ( -a1 * [ a2 | ... [ aN+1 | -aN+1 ] ... ] ) ]: its
# derivation takes about two steps a level, its widest line N deep. Argument: N.
chain=""
closing=""
for i in $(seq 1 "$1"); do
  chain+="[ a$i | ( -a$i * "
  closing+=" ) ]"
done
echo "$chain[ a$(($1 + 1)) | -a$(($1 + 1)) ]$closing"
