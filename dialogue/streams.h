#pragma once

#include <exception>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "lexer/lexer.h"
#include "types/structure.h"

namespace Prove {

struct Output_failed : std::exception {  // the output stream has failed: the dialogue cannot go on
  const char* what() const noexcept override { return "the output cannot be written"; }
};

// The dialogue's two streams: one buffered writer, flushed before every read, and whole-line reads.
class Console {
 public:
  Console(std::istream& in, std::ostream& out);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  void write(std::string_view text);           // buffered
  void write(const Types::Structure& s);       // the console form, buffered
  void flush();                                // everything written so far reaches the stream; throws Output_failed
  // Flushes, then takes the next line (Lexer::take_line); nothing at the end of input. Every line the
  // program reads comes through here, so that all output is out before a read.
  std::optional<Lexer::Line> next_line(bool drop_unfed_cr = false);
  std::string read_line();  // the next line's text; throws Lexer::Eof at the end of input

 private:
  void spill();  // hands a large buffer to the stream without flushing it
  std::istream& m_in;
  std::ostream& m_out;
  std::string m_buffer;
};

void wait_for_enter(Console& io);  // "Press enter to continue.", then one line that is ignored

}  // namespace Prove
