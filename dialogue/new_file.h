#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Prove {

struct Written {           // the outcome of write_numbered_file
  std::uint64_t number;    // the number the file got, or the one being tried when it failed
  int error;               // 0, or the errno of what failed
};

struct File_text {              // one of the files written under one number
  std::string_view extension;   // ".tex", ".svg"
  std::string_view text;
};

// Writes the text to a new file STEM N EXTENSION in the folder, N the first number from `first` up
// whose name is free. An existing file is never replaced, not even by a run racing for the same name:
// the text is written whole and synced beside the name, then moved there by a move that refuses to
// replace, and the folder synced. SIGINT and SIGTERM meanwhile undo what was begun, unless the file
// was placed already, and then end the program by the signal (see Held_interrupts).
Written write_numbered_file(const std::filesystem::path& folder, std::string_view stem, std::uint64_t first,
                            std::string_view extension, const std::string& text);
// The same for several files under one number N, the first from `first` up free for all of them:
// proof3.tex and proof3.svg, never proof3.tex beside proof4.svg. A number is also skipped while a
// file of one of the `also_free` extensions has it (looked at, not held). On a failure none is left;
// a signal leaves all of them or none.
Written write_numbered_files(const std::filesystem::path& folder, std::string_view stem, std::uint64_t first,
                             const std::vector<File_text>& files, const std::vector<std::string_view>& also_free = {});

}  // namespace Prove
