#include "dialogue/latex.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "dialogue/new_file.h"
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
    if (is_letter(name) || name == "bot") {  // -bot keeps the form its exports always had
      out += "\\bar ";
      out += name;
    } else {  // the bar over the whole name
      out += "\\overline{";
      word_into(out, name);
      out += "}";
    }
  } else if (name == "1" || name == "bot") {
    out += name == "1" ? "\\mathsf{1}" : "\\bot";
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

void export_latex(Console& io, const History& history, Export_target& target) {
  std::string text = "\n\\documentclass{article}\n\\usepackage{virginialake}\n\\begin{document}\n$$\n";
  write_vlderivation(text, history.steps);
  text += "\n$$\n\\end{document}";
  Written file = write_numbered_file(target.folder, "proof", target.proof_counter, ".tex", text);
  std::string name = "proof" + std::to_string(file.number) + ".tex";
  if (file.error != 0) {
    io.write("\nThe proof could not be written to the file <" + name + ">: " + std::strerror(file.error) + ".\n\n");
    return;
  }
  io.write("\n\nThe proof is written to the file <" + name + ">.\n\n");
  target.proof_counter = file.number + 1;
}

void offer_export(Console& io, const History& history, Export_target& target) {
  static constexpr std::array<std::string_view, 4> yes{"yes", "Y", "y", "Yes"};
  static constexpr std::array<std::string_view, 4> no{"no", "N", "n", "No"};
  for (;;) {
    io.write("Do you want to export the proof to latex? ");
    std::string answer = io.read_line();
    if (std::find(yes.begin(), yes.end(), answer) != yes.end()) return export_latex(io, history, target);
    if (std::find(no.begin(), no.end(), answer) != no.end()) return io.write("\n");
    io.write("\nPlease enter a valid option: (y)es or (n)o.\n");
  }
}

}  // namespace Prove
