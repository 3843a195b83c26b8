// quillet prove --latex --svg killed at any moment of an export of some MB.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/golden/cli_fixture.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using Testing::Cli;

// "proof1.svg proof1.tex": the files of the folder, each marked when it is not whole.
std::string listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  std::string shown;
  for (const std::string& name : names) {
    std::string text = Testing::slurp(folder / name);
    bool whole = name.ends_with(".tex") ? text.ends_with("\n\\end{document}") : text.ends_with("</svg>\n");
    shown += (shown.empty() ? "" : " ") + name + (whole ? "" : " (not whole)");
  }
  return shown;
}

// SIGTERM (once SIGINT) at moments spread over a whole run: the run ends by the signal or as usual,
// and leaves no temporary and no file of a pair without the other.
TEST_F(Cli, AnExportKilledAtAnyMomentLeavesAWholePairOrNothing) {
  std::string chain = "[ a | -a ]";  // 500 deep: about 7 MB of drawing and 1 MB of LaTeX
  for (int i = 0; i < 500; ++i) chain = "[ bot | " + chain + " ]";
  const fs::path exports = folder / "exports";
  auto start = [&] {
    fs::remove_all(exports);
    fs::create_directory(exports);
    return Testing::launch({{QUILLET_BINARY, "prove", "--brief", "--latex", "--svg", chain}, "/dev/null",
                            folder / "out", -1, folder / "err", exports});
  };
  int status = 0;
  Clock::time_point began = Clock::now();
  waitpid(start(), &status, 0);
  const Clock::duration whole = Clock::now() - began;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(listing(exports), "proof1.svg proof1.tex");
  std::mt19937 random(1);
  std::uniform_real_distribution<double> share(0, 1.2);
  for (int kill_number = 0; kill_number < 40 && Clock::now() - began < std::chrono::seconds(5); ++kill_number) {
    int signal = kill_number == 0 ? SIGINT : SIGTERM;
    pid_t pid = start();
    std::this_thread::sleep_for(std::chrono::duration_cast<Clock::duration>(whole * share(random)));
    kill(pid, signal);
    waitpid(pid, &status, 0);
    SCOPED_TRACE("kill " + std::to_string(kill_number));
    EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == signal) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << status;
    std::string left = listing(exports);
    EXPECT_TRUE(left.empty() || left == "proof1.svg proof1.tex") << left;
  }
}

}  // namespace
