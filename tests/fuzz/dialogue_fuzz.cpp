// The whole dialogue in-process on arbitrary standard input, exporting into a temporary folder.
// It must end (input is finite), with status 0, and never crash or leak.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/large_stack.h"
#include "dialogue/dialogue.h"

namespace {
std::filesystem::path folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char name[] = "/tmp/quillet-fuzz-XXXXXX";
  if (!mkdtemp(name)) std::abort();
  folder = name;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in{std::string(reinterpret_cast<const char*>(data), size)};
  std::ostringstream out;
  int status = -1;
  Prove::run_with_large_stack([&] { status = Prove::run_dialogue(in, out, folder); }, std::size_t{256} << 20);
  if (status != 0) std::abort();
  return 0;
}
