// Lexer and parser on arbitrary bytes: every line either fails cleanly or gives a structure whose
// console form reads back as the same structure, and whose sort is stable under a second sort. Each
// line read as a structure or a formula too: a structure that reads back, or a column on the line.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/large_stack.h"
#include "dialogue/reading.h"
#include "lexer/lexer.h"
#include "parser/parser.h"
#include "rules/canonical.h"
#include "types/console.h"

namespace {

void check_line(const Types::Structure& s) {
  std::istringstream again{Types::to_console(s) + "\n"};
  Lexer::Reader reader(Lexer::lines_of(again));
  if (!structural_equal(Parser::parse_line(reader), s)) std::abort();
  Types::Structure sorted = Prove::sort_structure(s);
  if (!Prove::sort_structure(sorted).same_node(sorted)) std::abort();
}

void parse_all(const std::string& bytes) {
  std::istringstream in{bytes};
  for (;;) {
    Lexer::Reader reader(Lexer::lines_of(in));
    try {
      for (;;) check_line(Parser::parse_line(reader));
    } catch (const Lexer::Eof&) {
      return;
    } catch (const Parser::Parse_error&) {
    } catch (const Lexer::Failure&) {
    }
  }
}

// Each line as the prove command reads it: a formula's structure is one the dialogue reads back.
void read_lines(const std::string& bytes, std::size_t max_depth) {
  std::istringstream in{bytes};
  for (std::string line; std::getline(in, line);) {
    Prove::Reading reading = Prove::read_line_text(line, max_depth);
    if (!reading.structure) {
      if (reading.column < 1 || reading.column > line.size() + 1 || reading.expected.empty()) std::abort();
      continue;
    }
    Prove::Reading again = Prove::read_line_text(Types::to_console(*reading.structure), max_depth, false);
    if (!again.structure || !structural_equal(*again.structure, *reading.structure)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  Prove::run_with_large_stack(
      [&](std::size_t max_depth) {
        parse_all(bytes);
        read_lines(bytes, max_depth);
      },
      std::size_t{256} << 20);
  return 0;
}
