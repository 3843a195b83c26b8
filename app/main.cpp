#include <csignal>
#include <iostream>

#include "prove/dialogue.h"
#include "prove/large_stack.h"

int main() {
  std::signal(SIGPIPE, SIG_IGN);  // a closed output is the stream's error, not the end of the process
  std::ios::sync_with_stdio(false);
  int status = 0;
  Prove::run_with_large_stack([&] { status = Prove::run_dialogue(std::cin, std::cout, "."); });
  return status;
}
