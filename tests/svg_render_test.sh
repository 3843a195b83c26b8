#!/usr/bin/env bash
# Draws proofs (quillet prove --svg, and the dialogue started with --svg) and checks every SVG the
# tests write or compare, and those of doc/: well-formed XML (xmllint), nothing run or fetched, and
# rendered by rsvg-convert to a PNG exactly the drawing's size (those of prove also to a PDF). A
# derivation of more than 200 steps, nested 100 deep, renders too, and so do the test nets' pictures
# (nets of 200 and 400 leaves among them). Arguments: the quillet binary, the source tree and the
# program that draws the test nets. Exits 77 (skipped) when xmllint or rsvg-convert is not installed.
set -u
quillet=$(realpath "$1")
root=$(realpath "$2")
samples=$(realpath "$3")
for tool in xmllint rsvg-convert; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (apt-get install libxml2-utils librsvg2-bin)"
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
status=0
fail() {
  echo "FAILED: $*"
  status=1
}

structures=(
  '[ a | -a ]'
  '[ a | b | 1 | ( -a * -b * bot ) ]'
  '[ -foo_bar | foo_bar | bot ]'
  '[ ( [ -bot | bot ] * Wx~ * [ -_9 | _9 ] ) | -Wx~ ]'
  '( 1 * [ a | -a ] * [ bot | 1 ] )'
)
mkdir prove dialogue big net
(cd prove && "$quillet" prove --svg --latex -- "${structures[@]}" >out) || fail "quillet prove --svg"
[ "$(ls prove/*.svg | wc -l)" -eq "${#structures[@]}" ] || fail "prove --svg did not draw every structure"
printf '[ a | -a ]\n1\ny\n[ b | -b | bot ]\n3\n1\ny\nquit\n' >dialogue/in
(cd dialogue && "$quillet" --svg <in >out) || fail "quillet --svg"
grep -q 'The proof is written to the files <proof2.tex> and <proof2.svg>.' dialogue/out ||
  fail "the dialogue with --svg does not name both files"
(cd big && "$quillet" prove --svg -- "$(bash "$root/tests/chain.sh" 100)" >out) || fail "quillet prove on the chain"
steps=$(grep -c '^<line ' big/proof1.svg)
"$samples" net || fail "net_svg_samples"
ls net/*-net.svg >/dev/null 2>&1 || fail "net_svg_samples drew no net"
[ "$steps" -ge 200 ] || fail "the chain's derivation has $steps steps, not 200"

# The size a PNG's header gives, "WIDTH HEIGHT".
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'; }
# The size the drawing declares, scaled by a zoom and rounded up as rsvg-convert does.
svg_size() {
  sed -n 's/^<svg .* width="\([0-9]*\)" height="\([0-9]*\)".*/\1 \2/p' "$1" |
    awk -v z="$2" '{ w = $1 * z; h = $2 * z; print (w == int(w) ? w : int(w) + 1), (h == int(h) ? h : int(h) + 1) }'
}
checked=0
for svg in prove/*.svg dialogue/*.svg big/*.svg net/*.svg "$root"/tests/golden/*.files/*.svg "$root"/doc/*.svg; do
  zoom=1
  [ "$svg" = big/proof1.svg ] && zoom=0.25  # 20,000 pixels wide: drawn at a quarter, in a few seconds
  xmllint --noout "$svg" || fail "$svg is not well-formed XML"
  if grep -qiE '<script|href|url\(|@import' "$svg"; then fail "$svg runs or fetches something"; fi
  rsvg-convert -z "$zoom" -f png -o "$work/picture.png" "$svg" || { fail "rsvg-convert cannot draw $svg"; continue; }
  [ "$(png_size "$work/picture.png")" = "$(svg_size "$svg" "$zoom")" ] ||
    fail "$svg: PNG of $(png_size "$work/picture.png"), drawing of $(svg_size "$svg" "$zoom")"
  checked=$((checked + 1))
done
for svg in prove/*.svg net/*.svg; do
  rsvg-convert -f pdf -o "$work/proof.pdf" "$svg" && [ "$(head -c 5 "$work/proof.pdf")" = "%PDF-" ] ||
    fail "rsvg-convert -f pdf cannot make a PDF of $svg"
done
[ "$status" -eq 0 ] && echo "passed: $checked drawings are well-formed and render, the largest of $steps steps"
exit "$status"
