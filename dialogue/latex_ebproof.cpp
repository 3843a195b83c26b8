#include "dialogue/latex_ebproof.h"

#include <string_view>

#include "dialogue/latex.h"
#include "rules/menu.h"

namespace Prove {

namespace {

// The menu's "[dn]" marks a rule's down form, written with an arrow: "ai" -> \mathsf{ai}{\downarrow}.
void label_into(std::string& out, std::string_view label) {
  out += "$\\mathsf{";
  out += label;
  out += "}";
  for (const Menu_entry& entry : menu)
    if (entry.rule && entry.rule->label == label && entry.text.ends_with("[dn]")) out += "{\\downarrow}";
  out += "$";
}

}  // namespace

void write_prooftree(std::string& out, const std::vector<Step>& oldest_first) {
  out += "\\begin{prooftree}\n\\hypo{";
  if (!oldest_first.empty()) out += latex_of_structure(oldest_first.back().structure);
  out += "}\n";
  for (std::size_t i = oldest_first.size(); i-- > 1;) {
    out += "\\infer1[";
    label_into(out, oldest_first[i].label);
    out += "]{";
    out += latex_of_structure(oldest_first[i - 1].structure);
    out += "}\n";
  }
  out += "\\end{prooftree}";
}

// TeX pages stop at the paper's edge: the derivation is set in a box first and shipped out on a page
// of its own size, so that no step of a long or wide derivation is cut off and none is scaled.
std::string ebproof_document(const std::vector<Step>& oldest_first) {
  std::string text =
      "\\documentclass{article}\n\\usepackage{ebproof}\n\\newsavebox{\\derivation}\n\\begin{document}\n"
      "\\begin{lrbox}{\\derivation}\n";
  write_prooftree(text, oldest_first);
  text +=
      "\n\\end{lrbox}\n"
      "\\pdfpagewidth=\\dimexpr\\wd\\derivation+2em\\relax\n"
      "\\pdfpageheight=\\dimexpr\\ht\\derivation+\\dp\\derivation+2em\\relax\n"
      "\\pdfhorigin=1em\n\\pdfvorigin=1em\n"
      "\\shipout\\box\\derivation\n"
      "\\end{document}\n";
  return text;
}

}  // namespace Prove
