// The whole dialogue in-process on arbitrary standard input, exporting into a temporary folder that
// is removed at exit. It must end (input is finite), with status 0, and never crash or leak.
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

void remove_folder() {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string name = (std::filesystem::temp_directory_path() / "quillet-fuzz-XXXXXX").string();
  if (!mkdtemp(name.data())) std::abort();
  folder = name;
  std::atexit(remove_folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in{std::string(reinterpret_cast<const char*>(data), size)};
  std::ostringstream out;
  int status = -1;
  Prove::run_with_large_stack([&](std::size_t max_depth) { status = Prove::run_dialogue(in, out, folder, max_depth); },
                              std::size_t{256} << 20);
  if (status != 0) std::abort();
  for (const auto& entry : std::filesystem::directory_iterator(folder))  // exports never replace: start empty
    std::filesystem::remove_all(entry.path());
  return 0;
}
