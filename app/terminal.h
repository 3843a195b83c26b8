#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <string>

// Line editing and history for a person at a terminal, through libedit. Output is passed through,
// except that an unfinished last line is held back when the dialogue reads: the line editor shows it
// as its prompt, so editing never disturbs it. Lines that look like structures are kept across runs
// in a history file.
class Terminal {
 public:
  explicit Terminal(std::string history_file);  // "" keeps no history file
  ~Terminal();
  int finish();  // writes what is held back; the errno of the first failed write, or 0
  std::istream& in();
  std::ostream& out();

 private:
  struct Buffers;
  std::unique_ptr<Buffers> m_buffers;
  std::istream m_in;
  std::ostream m_out;
};

std::string history_file_from_environment();  // $QUILLET_HISTORY, else ~/.quillet_history; "" when disabled
