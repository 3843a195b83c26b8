// Lexer and parser on arbitrary bytes: every line either fails cleanly or gives a structure whose
// console form reads back as the same structure, and whose sort is stable under a second sort.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/large_stack.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  Prove::run_with_large_stack([&] { parse_all(bytes); }, std::size_t{256} << 20);
  return 0;
}
