// Runs the real quillet on generated workloads as a whole process (standard input from a file,
// standard output to a file) and prints, for each: seconds (median of the runs), output bytes, peak
// resident memory, and the ratio to the floor: `cat` copying the same bytes to a file (for flat-sort,
// `sort` on the same atoms one per line).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/process.h"

namespace fs = std::filesystem;

namespace {

struct Measure {
  double seconds;
  long peak_kb;
};

// Runs argv with stdin and stdout bound to files; returns wall time and the child's peak RSS.
Measure run(const std::vector<std::string>& argv, const fs::path& in, const fs::path& out) {
  auto start = std::chrono::steady_clock::now();
  Testing::Ended ended = Testing::wait_for(Testing::launch({argv, in, out, -1, {}, {}}));
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (ended.status != 0) std::fprintf(stderr, "%s failed\n", argv[0].c_str());
  return {seconds, ended.peak_kb};
}

Measure median(int runs, const std::function<Measure()>& once) {
  std::vector<Measure> all;
  for (int i = 0; i < runs; ++i) all.push_back(once());
  std::sort(all.begin(), all.end(), [](const Measure& a, const Measure& b) { return a.seconds < b.seconds; });
  return all[all.size() / 2];
}

std::string atoms(int n, const char* prefix, const char* separator) {
  std::string s;
  for (int i = 1; i <= n; ++i) {
    if (i > 1) s += separator;
    s += prefix;
    s += 'a';
    s += std::to_string(i);
  }
  return s;
}

std::string repeated(int n, const std::string& item, const char* separator) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    if (i) s += separator;
    s += item;
  }
  return s;
}

std::string deep(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += i % 2 ? "( " : "[ ";
  s += "[ -a | a | bot ] ";
  for (int i = depth; i-- > 0;) s += i % 2 ? ") " : "] ";
  return s;
}

struct Workload {
  std::string name;
  int size;
  std::string input;
  std::string floor_input;  // for flat-sort: the atoms one per line, for `sort`
};

std::vector<Workload> workloads() {
  std::vector<Workload> all;
  for (int n : {500, 1000, 2000})
    all.push_back({"ai-listing", n, "[ " + atoms(n, "-", " | ") + " | " + atoms(n, "", " | ") + " ]\n1\n1\n0\nno\n", ""});
  for (int n : {250, 500, 1000})
    all.push_back({"ai-equal", n, "[ " + repeated(n, "-a", " | ") + " | " + repeated(n, "a", " | ") + " ]\n1\n0\nno\n", ""});
  for (int n : {500, 1000, 2000})
    all.push_back({"dlis-listing", n, "[ " + atoms(n, "", " | ") + " | ( " + atoms(n, "-", " * ") + " ) ]\n2\n1\n0\nno\n", ""});
  {
    const int n = 1000000;
    std::vector<std::string> names;
    std::mt19937 random(42);
    for (int i = 0; i < n; ++i) names.push_back(std::to_string(random() % 100000000).insert(0, 1, 'x'));
    std::string line = "[ ", lines;
    for (int i = 0; i < n; ++i) {
      if (i) line += " | ";
      line += names[i];
      lines += names[i] + "\n";
    }
    all.push_back({"flat-sort", n, line + " ]\n0\n", lines});
  }
  for (int depth : {100000, 1000000}) all.push_back({"deep", depth, deep(depth) + "\n3\n1\n5\n0\nno\n", ""});
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s QUILLET [RUNS]\n", argv[0]);
    return 2;
  }
  std::string quillet = fs::absolute(argv[1]).string();
  int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  fs::path work = fs::temp_directory_path() / ("quillet-bench-" + std::to_string(getpid()));
  fs::create_directories(work);
  std::printf("%-13s %8s %9s %12s %9s %8s\n", "workload", "size", "seconds", "output-bytes", "peak-MB", "floor-x");
  for (const Workload& w : workloads()) {
    fs::path in = work / "in", out = work / "out", copy = work / "copy";
    std::ofstream(in, std::ios::binary) << w.input;
    Measure m = median(runs, [&] { return run({quillet}, in, out); });
    Measure floor;
    if (w.floor_input.empty()) {
      floor = median(runs, [&] { return run({"cat"}, out, copy); });
    } else {
      std::ofstream(work / "lines", std::ios::binary) << w.floor_input;
      floor = median(runs, [&] { return run({"sort"}, work / "lines", copy); });
    }
    std::printf("%-13s %8d %9.3f %12ju %9.1f %8.1f\n", w.name.c_str(), w.size, m.seconds,
                static_cast<std::uintmax_t>(fs::file_size(out)), m.peak_kb / 1024.0, m.seconds / std::max(floor.seconds, 1e-4));
    std::fflush(stdout);
  }
  fs::remove_all(work);
  return 0;
}
