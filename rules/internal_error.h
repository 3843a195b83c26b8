#pragma once

#include <string>

#include "lexer/lexer.h"

namespace Prove {

// A state the program does not expect. The dialogue's one handler writes the numbered report,
// waits for enter and abandons the proof in progress, as for any other failure.
struct Internal_error : Lexer::Failure {
  Internal_error(int number, const std::string& message) : Lexer::Failure(message), number(number) {}
  int number;
};

[[noreturn]] void internal_error(int number, const std::string& message);  // throws Internal_error

}  // namespace Prove
