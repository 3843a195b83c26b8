/*
 * Each run forks, binds the child's streams to files, waits for it to end and reads both output
 * files back, so long output cannot fill a pipe and stall the child.
 */
#pragma once

// Runs the real quillet binary as a child process, standard input from a file and standard output
// and error captured, in a given working folder.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Testing {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, just as an empty one does.
inline std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Outcome {
  int status;
  std::string out, err;
};

inline Outcome run_quillet(const std::vector<std::string>& args, const fs::path& input, const fs::path& folder) {
  fs::path out = folder / ".stdout", err = folder / ".stderr";
  pid_t pid = fork();
  if (pid == 0) {
    // Opened before chdir, so relative paths still resolve against the caller's folder.
    int in_fd = open(input.c_str(), O_RDONLY);
    int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in_fd < 0 || out_fd < 0 || err_fd < 0 || chdir(folder.c_str()) != 0) _exit(126);
    dup2(in_fd, 0);
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    std::vector<char*> argv{const_cast<char*>("quillet")};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(QUILLET_BINARY, argv.data());
    // Reached only when execv fails; _exit skips the exit handlers and stdio buffers copied from
    // the parent.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // An exit with 2 gives 2; death by signal 11 gives 128 + 11 = 139.
  Outcome run{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), slurp(out), slurp(err)};
  fs::remove(out);
  fs::remove(err);
  return run;
}

}  // namespace Testing
