#!/usr/bin/env bash
# Exports proofs of structures with every kind of name and compiles each with pdflatex: every legal
# name must compile. The virginialake form (quillet prove --latex): without the package installed,
# the documents are compiled against a small stand-in for its three macros, which still catches LaTeX
# errors in the structures. The ebproof form (the dialogue with --latex=ebproof, replaying prove
# --answers): those structures, every ebproof document of the golden transcripts and a derivation of
# more than 200 steps, against the real ebproof package only; the long one on a page its own size.
# Arguments: the quillet binary and the source tree. Exits 77 (skipped) when pdflatex is not
# installed, or, after the virginialake form, when ebproof is not.
set -u
quillet=$(realpath "$1")
root=$(realpath "$2")
if ! command -v pdflatex >/dev/null 2>&1; then
  echo "SKIPPED: pdflatex is not installed (apt-get install texlive-latex-base)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/virginialake" "$work/ebproof"
status=0
# compile FOLDER FILE WHAT: pdflatex on FOLDER/FILE, its PDF uncompressed so that its page size reads.
compile() {
  # A character missing from its font is an error too.
  if ! (cd "$1" && pdflatex -interaction=nonstopmode -halt-on-error -jobname "${2%.tex}" \
    "\pdfobjcompresslevel=0 \tracinglostchars=3 \input{$2}" >/dev/null 2>&1); then
    echo "FAILED: $3 does not compile:"
    grep -A3 '^!' "$1/${2%.tex}.log"
    status=1
  fi
}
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

cd "$work/virginialake" || exit 1
if ! kpsewhich virginialake.sty >/dev/null 2>&1; then
  echo "virginialake.sty is not installed: compiling against a stand-in for its macros"
  cat >virginialake.sty <<'STY'
\ProvidesPackage{virginialake}[2000/01/01 stand-in for the tests]
\newcommand{\vlderivation}[1]{#1}
\newcommand{\vlin}[4]{\frac{#4}{#3}\;#1}
\newcommand{\vlhy}[1]{#1}
STY
fi
"$quillet" prove --latex -- "${structures[@]}" >prove.out || { echo "FAILED: quillet prove"; cat prove.out; exit 1; }
for i in $(seq ${#structures[@]}); do
  compile . "proof$i.tex" "the export of ${structures[$((i - 1))]}"
done
[ "$status" -eq 0 ] || exit 1
echo "passed: ${#structures[@]} exports for virginialake compile"

if ! kpsewhich ebproof.sty >/dev/null 2>&1; then
  echo "SKIPPED: ebproof.sty is not installed (apt-get install texlive-science)"
  exit 77
fi
cd "$work/ebproof" || exit 1
# The answers decline each export; here each is taken.
"$quillet" prove --answers -- "${structures[@]}" "$(bash "$root/tests/chain.sh" 100)" | sed 's/^n$/y/' |
  "$quillet" --latex=ebproof >dialogue.out || { echo "FAILED: quillet --latex=ebproof"; exit 1; }
long=proof$((${#structures[@]} + 1)).tex
steps=$(grep -c '^\\infer1' "$long")
[ "$steps" -ge 200 ] || { echo "FAILED: the chain's derivation has $steps steps, not 200"; exit 1; }
for i in $(seq ${#structures[@]}); do
  compile . "proof$i.tex" "the ebproof export of ${structures[$((i - 1))]}"
done
compile . "$long" "the ebproof export of $steps steps"
# The page holds every line: taller than a line of 10 pt a step.
height=$(sed -n 's|^/MediaBox \[0 0 [0-9.]* \([0-9]*\).*|\1|p' "${long%.tex}.pdf")
[ "${height:-0}" -ge $((steps * 10)) ] || { echo "FAILED: the page of $steps steps is ${height:-?} pt tall"; status=1; }
checked=$((${#structures[@]} + 1))
for tex in "$root"/tests/golden/*.files/*.tex; do
  grep -q '^\\usepackage{ebproof}' "$tex" || continue
  name=golden$checked.tex
  cp "$tex" "$name"
  compile . "$name" "$tex"
  checked=$((checked + 1))
done
[ "$status" -eq 0 ] && echo "passed: $checked exports for ebproof compile, the longest of $steps steps"
exit "$status"
