#pragma once

#include <exception>

namespace Prove {

// A state the program does not expect. The dialogue's one handler writes the numbered report,
// waits for enter and abandons the proof in progress, as for any other failure.
struct Internal_error : std::exception {
  explicit Internal_error(int number) : number(number) {}
  const char* what() const noexcept override { return "internal error"; }
  int number;
};

[[noreturn]] void internal_error(int number);  // throws Internal_error

}  // namespace Prove
