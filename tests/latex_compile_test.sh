#!/usr/bin/env bash
# Exports proofs of structures with every kind of name (quillet prove --latex) and compiles each with
# pdflatex: every legal name must compile. Without the virginialake package installed, the documents
# are compiled against a small stand-in for its three macros, which still catches LaTeX errors in the
# structures. Exits 77 (skipped) when pdflatex is not installed.
set -u
quillet=$(realpath "$1")
if ! command -v pdflatex >/dev/null 2>&1; then
  echo "SKIPPED: pdflatex is not installed (apt-get install texlive-latex-base)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
if ! kpsewhich virginialake.sty >/dev/null 2>&1; then
  echo "virginialake.sty is not installed: compiling against a stand-in for its macros"
  cat >virginialake.sty <<'STY'
\ProvidesPackage{virginialake}[2000/01/01 stand-in for the tests]
\newcommand{\vlderivation}[1]{#1}
\newcommand{\vlin}[4]{\frac{#4}{#3}\;#1}
\newcommand{\vlhy}[1]{#1}
STY
fi
structures=(
  '[ a | -a ]'
  '[ foo | -foo ]'
  '[ a_b_c | -a_b_c ]'
  '[ x~ | -x~ ]'
  '[ _ | -_ ]'
  '[ ~ | -~ ]'
  '[ -bot | bot ]'
  '[ _x~_1 | ( -_x~_1 * [ B | -B ] ) | bot ]'
)
"$quillet" prove --latex -- "${structures[@]}" >prove.out || { echo "FAILED: quillet prove"; cat prove.out; exit 1; }
status=0
for i in $(seq ${#structures[@]}); do
  structure=${structures[$((i - 1))]}
  # A character missing from its font is an error too.
  if ! pdflatex -interaction=nonstopmode -halt-on-error -jobname "proof$i" "\tracinglostchars=3 \input{proof$i.tex}" \
    >/dev/null 2>&1; then
    echo "FAILED: the export of $structure does not compile:"
    grep -A3 '^!' "proof$i.log"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "passed: ${#structures[@]} exports compile"
exit "$status"
