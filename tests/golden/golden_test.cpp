// Runs the real program on each transcript NAME.in in a fresh folder and compares, byte for byte,
// its standard output with NAME.out and the files it leaves with those in NAME.files/. A case may
// list, in NAME.mkdir, folders to make in the working folder before the run, and in NAME.args the
// program's arguments, one a line. The program must end with status 0 and write nothing on standard
// error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/process.h"

namespace fs = std::filesystem;
using Testing::Outcome;
using Testing::slurp;

namespace {

std::map<std::string, std::string> regular_files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = slurp(entry.path());
  return files;
}

Outcome run_program(const fs::path& input, const fs::path& folder, const std::vector<std::string>& args = {}) {
  return Testing::run_captured(QUILLET_BINARY, args, input, folder);
}

std::string masked(std::string text) {  // the banner's contact address is not compared
  const std::string banner = "Quillet - Interactive Taluvi Prover - ";
  for (std::size_t at = text.find(banner); at != std::string::npos; at = text.find(banner, at + 1)) {
    std::size_t from = at + banner.size();
    text.replace(from, text.find('\n', from) - from, "<address>");
  }
  return text;
}

// Standard output through a pipe that the reader drains slowly, as a pager or a script would.
std::string run_through_pipe(const fs::path& input) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);  // the child holds only the writing end
  pid_t pid = Testing::launch({{QUILLET_BINARY}, input, {}, fds[1], {}, {}});
  close(fds[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) {
    out.append(buffer, static_cast<std::size_t>(n));
    if (out.size() % 7 == 0) usleep(100);
  }
  close(fds[0]);
  EXPECT_EQ(Testing::wait_for(pid).status, 0);
  return out;
}

TEST(Pipe, LongSessionIsNeitherCutNorInterleaved) {
  fs::path folder = Testing::new_folder("quillet-pipe-");
  const std::string proof = "[ -a | a | bot ]\n3\n5\n3\n1\nn\n";
  auto write_input = [&](int proofs) {
    std::ofstream in(folder / "in", std::ios::binary);
    for (int i = 0; i < proofs; ++i) in << proof;
    in << "quit\n";
  };
  write_input(1);
  std::string one = run_program(folder / "in", folder).out;
  const std::string bye = "\nBye.\n", example = "Example: [ a | b | 1 | ( -a * -b * bot ) ]\n\n";
  std::string banner = one.substr(0, one.find(example) + example.size());
  std::string block = one.substr(banner.size(), one.size() - 2 * banner.size() - bye.size());
  ASSERT_EQ(one, banner + block + banner + bye);
  const int proofs = 3000;
  write_input(proofs);
  std::string expected = banner;
  for (int i = 0; i < proofs; ++i) expected += block + banner;
  expected += bye;
  EXPECT_TRUE(run_through_pipe(folder / "in") == expected);
  fs::remove_all(folder);
}

class Golden : public testing::TestWithParam<std::string> {};

TEST_P(Golden, Transcript) {
  fs::path base = fs::path(GOLDEN_DIR) / GetParam();
  fs::path folder = Testing::new_folder("quillet-golden-" + GetParam() + "-");
  std::ifstream dirs(base.string() + ".mkdir");
  for (std::string line; std::getline(dirs, line);) fs::create_directories(folder / line);
  std::vector<std::string> args;
  std::ifstream listed(base.string() + ".args");
  for (std::string line; std::getline(listed, line);) args.push_back(line);
  Outcome run = run_program(base.string() + ".in", folder, args);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(masked(run.out), masked(slurp(base.string() + ".out")));
  EXPECT_EQ(regular_files(folder), regular_files(base.string() + ".files"));
  fs::remove_all(folder);
}

std::vector<std::string> case_names() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(GOLDEN_DIR))
    if (entry.path().extension() == ".in") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, testing::ValuesIn(case_names()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
