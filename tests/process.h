#pragma once

// Runs a program as a child process, its standard streams bound to files or a descriptor: the one
// helper behind the transcript tests, the command-line tests and the benchmarks.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Testing {

namespace fs = std::filesystem;

inline std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A new empty folder under the temporary folder, named `prefix` and six letters that no other
// process can be given at the same time: a process id alone repeats across containers that share
// the temporary folder.
inline fs::path new_folder(const std::string& prefix) {
  std::string name = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a folder " + name);
  return name;
}

struct Launch {
  std::vector<std::string> argv;  // argv[0] is the program, looked up in PATH when it has no slash
  fs::path input;                 // standard input from this file
  fs::path output;                // standard output to this file, unless output_fd is set
  int output_fd = -1;             // standard output to this descriptor
  fs::path errors;                // standard error to this file; empty: left as it is
  fs::path folder;                // the working folder; empty: this one
};

// Starts the child; it exits with 126 when a stream or the folder cannot be had, 127 when the
// program cannot be started.
inline pid_t launch(const Launch& how) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  int in = open(how.input.c_str(), O_RDONLY);
  int out = how.output_fd >= 0 ? how.output_fd : open(how.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int err = how.errors.empty() ? 2 : open(how.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0 || err < 0 || (!how.folder.empty() && chdir(how.folder.c_str()) != 0)) _exit(126);
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  std::vector<char*> argv;
  for (const std::string& a : how.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

struct Ended {
  int status;    // the exit status, or 128 + the signal that ended the child
  long peak_kb;  // its peak resident memory
};

inline Ended wait_for(pid_t pid) {
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), usage.ru_maxrss};
}

struct Outcome {
  int status;
  std::string out, err;
};

// Runs the program with the arguments in `folder`, standard input from `input`; gives back its exit
// status and what it wrote on standard output and error.
inline Outcome run_captured(const std::string& program, const std::vector<std::string>& args, const fs::path& input,
                            const fs::path& folder) {
  fs::path out = folder / ".stdout", err = folder / ".stderr";
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  Ended ended = wait_for(launch({argv, input, out, -1, err, folder}));
  Outcome run{ended.status, slurp(out), slurp(err)};
  fs::remove(out);
  fs::remove(err);
  return run;
}

}  // namespace Testing
