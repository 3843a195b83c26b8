// Runs the real quillet on generated workloads as a whole process (standard input from a file,
// standard output to a file) and prints, for each: seconds (median of the runs), output bytes, peak
// resident memory and its ratio to the output, the growth over the workload's previous size, and the
// ratio to the floor: `cat` copying the same bytes to a file (for flat-sort, `sort` on the same atoms
// one per line). The program and its floor take turns, and the ratio is the median of the pairs', so
// that a machine whose speed drifts during the run still gives a fair ratio.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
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

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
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

// A times nested `depth` deep, one kind all the way, around [ -a | a ] and a 1 at every level.
std::string chain(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += "( ";
  s += "[ -a | a ] ";
  for (int i = 0; i < depth; ++i) s += "* 1 ) ";
  return s;
}

struct Input {
  std::string line;   // what quillet reads
  std::string floor;  // for flat-sort: the atoms one per line, for `sort`; otherwise empty
};

Input flat_sort(int n) {
  std::mt19937 random(42);
  Input input{"[ ", ""};
  for (int i = 0; i < n; ++i) {
    std::string name = std::to_string(random() % 100000000).insert(0, 1, 'x');
    if (i) input.line += " | ";
    input.line += name;
    input.floor += name + "\n";
  }
  input.line += " ]\n0\n";
  return input;
}

struct Workload {
  std::string name;
  int size;
  Input (*make)(int size);  // built when its turn comes, so that the driver stays small beside the runs
};

std::vector<Workload> workloads() {
  std::vector<Workload> all;
  for (int n : {500, 1000, 2000})
    all.push_back({"ai-listing", n, [](int n) {
      return Input{"[ " + atoms(n, "-", " | ") + " | " + atoms(n, "", " | ") + " ]\n1\n1\n0\nno\n", ""};
    }});
  for (int n : {250, 500, 1000})
    all.push_back({"ai-equal", n, [](int n) {
      return Input{"[ " + repeated(n, "-a", " | ") + " | " + repeated(n, "a", " | ") + " ]\n1\n0\nno\n", ""};
    }});
  for (int n : {500, 1000, 2000})
    all.push_back({"dlis-listing", n, [](int n) {
      return Input{"[ " + atoms(n, "", " | ") + " | ( " + atoms(n, "-", " * ") + " ) ]\n2\n1\n0\nno\n", ""};
    }});
  all.push_back({"flat-sort", 1000000, flat_sort});
  for (int depth : {100000, 1000000})
    all.push_back({"deep", depth, [](int depth) { return Input{deep(depth) + "\n3\n1\n5\n0\nno\n", ""}; }});
  for (int depth : {2000, 5000})
    all.push_back({"chain", depth, [](int depth) { return Input{chain(depth) + "\n4\n1\n5\n0\nno\n", ""}; }});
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
  fs::path work = Testing::new_folder("quillet-bench-");
  fs::create_directories(work);
  fs::path in = work / "in", out = work / "out", copy = work / "copy", lines = work / "lines";
  std::printf("%-13s %8s %9s %12s %9s %6s %7s %8s\n", "workload", "size", "seconds", "output-bytes", "peak-MB",
              "mem-x", "growth", "floor-x");
  std::map<std::string, double> previous;  // seconds of the last size of each workload
  for (const Workload& w : workloads()) {
    {
      Input input = w.make(w.size);
      std::ofstream(in, std::ios::binary) << input.line;
      if (!input.floor.empty()) std::ofstream(lines, std::ios::binary) << input.floor;
    }
    bool sorts = w.name == "flat-sort";
    run({quillet}, in, out);  // warm-up: the output the floor copies, and the caches
    std::vector<double> seconds, ratios;
    std::vector<long> peaks;
    for (int r = 0; r < runs; ++r) {
      Measure m = run({quillet}, in, out);
      Measure f = sorts ? run({"sort"}, lines, copy) : run({"cat"}, out, copy);
      seconds.push_back(m.seconds);
      peaks.push_back(m.peak_kb);
      ratios.push_back(m.seconds / std::max(f.seconds, 1e-4));
    }
    double t = median(seconds);
    double peak_mb = *std::max_element(peaks.begin(), peaks.end()) / 1024.0;
    auto bytes = static_cast<std::uintmax_t>(fs::file_size(out));
    char mem[16] = "-", growth[16] = "-";
    if (bytes >= (1u << 20)) std::snprintf(mem, sizeof mem, "%.1f", peak_mb * 1024 * 1024 / static_cast<double>(bytes));
    if (previous.count(w.name)) std::snprintf(growth, sizeof growth, "%.1f", t / previous[w.name]);
    previous[w.name] = t;
    std::printf("%-13s %8d %9.3f %12ju %9.1f %6s %7s %8.1f\n", w.name.c_str(), w.size, t, bytes, peak_mb, mem, growth,
                median(ratios));
    std::fflush(stdout);
  }
  fs::remove_all(work);
  return 0;
}
