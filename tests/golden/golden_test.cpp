// Runs the real program on each transcript NAME.in in a fresh folder and compares, byte for byte,
// its standard output with NAME.out and the files it leaves with those in NAME.files/. A case may
// list, in NAME.mkdir, folders to make in the working folder before the run. The program must end
// with status 0 and write nothing on standard error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::map<std::string, std::string> regular_files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = slurp(entry.path());
  return files;
}

struct Outcome {
  int status;
  std::string out, err;
};

Outcome run_program(const fs::path& input, const fs::path& folder) {
  fs::path out = folder / ".stdout", err = folder / ".stderr";
  pid_t pid = fork();
  if (pid == 0) {
    int in_fd = open(input.c_str(), O_RDONLY);
    int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in_fd < 0 || out_fd < 0 || err_fd < 0 || chdir(folder.c_str()) != 0) _exit(126);
    dup2(in_fd, 0);
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    execl(QUILLET_BINARY, "quillet", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Outcome run{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), slurp(out), slurp(err)};
  fs::remove(out);
  fs::remove(err);
  return run;
}

std::string masked(std::string text) {  // the banner's contact address is not compared
  const std::string banner = "Quillet - Interactive Taluvi Prover - ";
  for (std::size_t at = text.find(banner); at != std::string::npos; at = text.find(banner, at + 1)) {
    std::size_t from = at + banner.size();
    text.replace(from, text.find('\n', from) - from, "<address>");
  }
  return text;
}

class Golden : public testing::TestWithParam<std::string> {};

TEST_P(Golden, Transcript) {
  fs::path base = fs::path(GOLDEN_DIR) / GetParam();
  fs::path folder = fs::temp_directory_path() / ("quillet-golden-" + GetParam() + "-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::ifstream dirs(base.string() + ".mkdir");
  for (std::string line; std::getline(dirs, line);) fs::create_directories(folder / line);
  Outcome run = run_program(base.string() + ".in", folder);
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
