#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "types/structure.h"

namespace Prove {

// The dialogue's two streams: one buffered writer, flushed before every read, and whole-line reads.
class Console {
 public:
  Console(std::istream& in, std::ostream& out);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  std::istream& in();                          // for the structure reader
  void write(std::string_view text);           // buffered
  void write(const Types::Structure& s);       // the console form, buffered
  void flush();                                // everything written so far reaches the stream
  std::string read_line();                     // flushes, then reads a line without its line feed; throws Lexer::Eof

 private:
  void spill();  // hands a large buffer to the stream without flushing it
  std::istream& m_in;
  std::ostream& m_out;
  std::string m_buffer;
};

void wait_for_enter(Console& io);  // "Press enter to continue.", then one line that is ignored

}  // namespace Prove
