#include "dialogue/latex.h"

#include <string_view>

#include "types/notation.h"

namespace Prove {

using Types::Kind;

namespace {

// A name of one letter is written as it is. Any other name is set as one italic word with "_" and
// "~" shown as themselves: "x~" -> \mathit{x\mbox{\textasciitilde}}.
bool is_letter(std::string_view name) {
  return name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
}

void word_into(std::string& out, std::string_view name) {
  out += "\\mathit{";
  for (char c : name)
    out += c == '_' ? "\\_" : c == '~' ? "\\mbox{\\textasciitilde}" : std::string_view(&c, 1);
  out += "}";
}

void latex_atom(std::string& out, const Structure& atom) {
  const std::string& name = atom.name();
  if (atom.kind() == Kind::NegAtom) {
    if (is_letter(name) || name == Types::bot_name) {  // -bot keeps the form its exports always had
      out += "\\bar ";
      out += name;
    } else {  // the bar over the whole name
      out += "\\overline{";
      word_into(out, name);
      out += "}";
    }
  } else if (Types::is_unit_name(name)) {
    out += name == Types::one_name ? "\\mathsf{1}" : "\\bot";
  } else if (is_letter(name)) {
    out += name;
  } else {
    word_into(out, name);
  }
}

constexpr Types::Notation latex_notation{"[ ", " ; ", "] ", "( ", " ; ", ") ", latex_atom};

void latex_into(std::string& out, const Structure& s) { Types::write_structure(out, s, latex_notation); }

}  // namespace

std::string latex_of_structure(const Structure& s) {
  std::string out;
  latex_into(out, s);
  return out;
}

void write_vlderivation(std::string& out, const std::vector<Step>& oldest_first) {
  out += "\\vlderivation {\n";
  std::size_t m = oldest_first.size();
  for (std::size_t i = 0; i + 1 < m; ++i) {
    out += "\\vlin{\\mathsf{";
    out += oldest_first[i + 1].label;
    out += "}}{ }{";
    latex_into(out, oldest_first[i].structure);
    out += "}{\n";
  }
  out += "\\vlhy {";
  if (m > 0) latex_into(out, oldest_first[m - 1].structure);
  out += "}";
  out.append(m, '}');
}

std::string latex_document(const std::vector<Step>& oldest_first) {
  std::string text = "\n\\documentclass{article}\n\\usepackage{virginialake}\n\\begin{document}\n$$\n";
  write_vlderivation(text, oldest_first);
  text += "\n$$\n\\end{document}";
  return text;
}

}  // namespace Prove
