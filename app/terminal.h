#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <string>

// Line editing and history for a person at a terminal, through libedit. Output is passed through,
// except that an unfinished last line is held back when the dialogue reads: the line editor shows it
// as its prompt, so editing never disturbs it. The structures typed are recalled with the arrow keys
// and kept across runs in a history file; Tab completes the names of the atoms typed in this run.
class Terminal {
 public:
  explicit Terminal(std::string history_file);  // "" keeps no history file
  ~Terminal();
  int finish();  // writes what is held back; the errno of the first failed write, or 0
  void keep_last_line();  // the line just read is a structure: into the history, its names offered by Tab
  std::istream& in();
  std::ostream& out();

 private:
  struct Buffers;
  std::unique_ptr<Buffers> m_buffers;
  std::istream m_in;
  std::ostream m_out;
};

std::string history_file_from_environment();  // $QUILLET_HISTORY, else ~/.quillet_history; "" when disabled
