#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Prove {

struct Written {           // the outcome of write_numbered_file
  std::uint64_t number;    // the number the file got, or the one being tried when it failed
  int error;               // 0, or the errno of what failed
};

// Writes the text to a new file STEM N EXTENSION in the folder, N the first number from `first` up
// whose name is free. An existing file is never replaced, not even by a run racing for the same name:
// the text is written whole beside the name, then moved there by a move that refuses to replace.
Written write_numbered_file(const std::filesystem::path& folder, std::string_view stem, std::uint64_t first,
                            std::string_view extension, const std::string& text);

}  // namespace Prove
