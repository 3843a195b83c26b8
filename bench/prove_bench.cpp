// Times `quillet prove` as users meet it: one whole process per structure,
//   quillet prove --timeout LIMIT -- STRUCTURE      (output to /dev/null; exit 0, 1 or 3)
// on generated workloads (bench/generate.h), and prints per row: how many were decided within the
// limit, the median and worst seconds, the largest resident memory of one process, and the
// verdicts (derivable/not derivable/unknown), so that a wrong verdict on a derivable row, or on the
// row of near-misses known not to be derivable, shows. For random structures and the classic problem, batch-ms
// is the time per structure of one process given them all on standard input, less the start-up.
//
//   prove_bench QUILLET [SAMPLES] [LIMIT] [KIND...]   the table (10 samples, 1 s; 5 x LIMIT from 500 atoms)
//   prove_bench --write DIR [SAMPLES]                 each row's structures to DIR/KIND-ATOMS.txt
//   prove_bench --check QUILLET                       checks the generators' claims on small sizes
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "bench/generate.h"
#include "bench/prove_rows.h"
#include "tests/process.h"

extern char** environ;

namespace fs = std::filesystem;
using Bench::Formula;
using Bench::seed_of;

namespace Bench {

std::uint64_t seed_of(const std::string& kind, int atoms, int index) {
  std::uint64_t x = 14695981039346656037ULL;  // FNV-1a of the kind: the same seeds everywhere
  for (unsigned char c : kind) x = (x ^ c) * 1099511628211ULL;
  x ^= (std::uint64_t(atoms) << 32) ^ std::uint64_t(index);
  x += 0x9e3779b97f4a7c15ULL;  // splitmix64: neighbouring indices give unrelated seeds
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

}  // namespace Bench

namespace {

using Bench::Row;


std::vector<Row> rows() {
  std::vector<Row> all;
  const std::vector<int> sizes{20, 40, 60, 100, 200, 500, 1000};
  auto add = [&](const std::string& kind, const std::vector<int>& at, bool quarter, bool batch, Formula (*make)(int, int, std::uint64_t)) {
    for (int n : at) {
      int names = quarter ? std::max(1, (n + 2) / 4) : 6;
      all.push_back({kind, n, names, n >= 500 ? 5.0 : 1.0, batch, 0,
                     [=](std::uint64_t seed) { return make(n, names, seed); }});
    }
  };
  add("derivable", sizes, true, false, Bench::derivable);
  add("derivable-6", sizes, false, false, Bench::derivable);
  add("typed", sizes, true, false, Bench::typed);
  add("near-miss", {16, 24, 32, 40, 60, 100, 200, 300, 500}, true, false, Bench::near_miss);
  for (Row& r : all)  // near-misses are mostly refuted, and a refutation of 300 atoms may take 5 x LIMIT
    if (r.kind == "near-miss" && r.atoms >= 100) r.least_samples = 20, r.limit_factor = r.atoms >= 300 ? 5.0 : 1.0;
  // The near-misses among the first 200 of each size that a long run refuted: every one is not derivable.
  const std::vector<std::pair<int, std::vector<int>>> refuted{
      {100, {3, 6, 16, 29, 31, 40, 42, 53, 58, 69, 70, 103, 120, 122, 124, 126, 131, 132, 135, 140, 144, 149, 151, 152,
             158, 174, 179, 182, 183, 193}},
      {200, {39, 134, 189, 196}}};
  for (const auto& [n, picked] : refuted) {
    int names = (n + 2) / 4;
    all.push_back({"near-miss-refuted", n, names, 1.0, false, 0,
                   [=](std::uint64_t seed) { return Bench::near_miss(n, names, seed); }, picked, "near-miss"});
  }
  add("negated-bot", {20, 40, 60, 100}, true, false, Bench::negated_bot);
  add("random", sizes, true, true, Bench::random_structure);
  all.push_back({"classic", 10, 3, 1.0, true, 0, [](std::uint64_t) { return Bench::classic(); }});
  for (int units : {1000, 3000, 10000})  // decided as typed, through the dialogue's choices
    all.push_back({"typed-units", units, 0, 1.0, false, 0, [=](std::uint64_t seed) { return Bench::typed_units(units, seed); },
                   {}, {}, {"--as-typed", "--brief"}});
  for (int depth : {1000, 3000, 10000})  // the derivation from the structure as typed, as prove gives it by default
    all.push_back({"typed-chain", depth, 1, 1.0, false, 1, [=](std::uint64_t) { return Bench::typed_bot_chain(depth); }});
  // Wide and deep inputs, one sample each, for the time limit and the memory bound: `atoms` counts the
  // pairs of the chain (9 MB of text at 400,000) and the depth of the identity.
  for (auto [pairs, factor] : {std::pair{100000, 1.0}, {400000, 5.0}})
    all.push_back({"wide-chain", pairs, pairs, factor, false, 0, [=](std::uint64_t) { return Bench::wide_chain(pairs); },
                   {0}, "wide-chain"});
  std::vector<Row> scale = Bench::scale_rows();
  all.insert(all.end(), scale.begin(), scale.end());
  return all;
}

std::vector<Formula> structures(const Row& row, int count) {
  std::vector<Formula> out;
  for (int i : row.picked) out.push_back(row.make(seed_of(row.source, row.atoms, i)));
  for (int i = 0; row.picked.empty() && i < count; ++i) out.push_back(row.make(seed_of(row.kind, row.atoms, i)));
  return out;
}

std::vector<std::string> texts(const std::vector<Formula>& structures) {
  std::vector<std::string> out;
  for (const Formula& f : structures) out.push_back(Bench::text(f));
  return out;
}

bool is_near_miss(const Row& row) { return row.kind.find("near-miss") != std::string::npos; }
bool is_known_refuted(const Row& row) { return row.kind.ends_with("-refuted"); }
bool should_be_derivable(const Row& row) { return !is_near_miss(row) && row.kind != "random" && row.kind != "negated-bot"; }

struct Run {
  double seconds;
  int status;      // the exit status; -1 when stopped at the guard, -2 when it died otherwise
  double peak_mb;  // the largest resident memory it had
};

void on_child(int) {}

// Starts argv with standard input from `input` and standard output to `output`.
pid_t spawn(const std::vector<std::string>& argv, const std::string& input, const std::string& output) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int failed = posix_spawn(&pid, args[0], &files, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attributes);
  if (failed) {
    std::fprintf(stderr, "cannot run %s\n", args[0]);
    std::exit(2);
  }
  return pid;
}

// Runs argv as spawn does and waits for it, killing it after `guard` seconds. SIGCHLD is blocked
// (main), so that waiting for it has no race.
Run run(const std::vector<std::string>& argv, const std::string& input, double guard, const std::string& output = "/dev/null") {
  auto start = std::chrono::steady_clock::now();
  auto deadline = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(guard));
  // A child shares this process's memory until it starts quillet, and its peak counts this
  // process's peak so far: that peak is brought down to what this process holds now.
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
  pid_t pid = spawn(argv, input, output);
  sigset_t child;
  sigemptyset(&child);
  sigaddset(&child, SIGCHLD);
  int status = 0;
  bool killed = false;
  rusage usage{};
  while (wait4(pid, &status, WNOHANG, &usage) == 0) {
    auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) {
      kill(pid, SIGKILL);
      wait4(pid, &status, 0, &usage);
      killed = true;
      break;
    }
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    timespec wait{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    sigtimedwait(&child, nullptr, &wait);
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return {seconds, killed ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : -2, double(usage.ru_maxrss) / 1024};
}

std::string number(double x) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", x);
  return buffer;
}

double median(std::vector<double> xs) {
  std::sort(xs.begin(), xs.end());
  return xs[xs.size() / 2];
}

// The verdicts of one row, by exit status; what should not happen is named on standard error.
struct Tally {
  int derivable = 0, refuted = 0, unknown = 0, errors = 0, underived = 0;

  // underived: derivable, but the derivation asked for was not built in time.
  void add(const Run& run, const std::string& text, bool should_be_derivable, bool known_refuted, bool no_derivation = false) {
    if (run.status == 0) derivable++;
    else if (run.status == 1) refuted++;
    else if (run.status == 3 || run.status == -1) unknown++;
    else errors++;
    underived += run.status == 0 && no_derivation;
    if (run.status == 1 && should_be_derivable) std::fprintf(stderr, "wrong verdict, not derivable: %s\n", text.c_str());
    if (run.status == 0 && known_refuted) std::fprintf(stderr, "wrong verdict, derivable: %s\n", text.c_str());
    if (run.status == -1) std::fprintf(stderr, "killed after %.1f s: %s\n", run.seconds, text.c_str());
    if (run.status == 2 || run.status < -1 || run.status > 3) std::fprintf(stderr, "exit %d: %s\n", run.status, text.c_str());
  }
  int decided() const { return derivable - underived + refuted; }
  std::string text() const {
    std::string s = std::to_string(derivable) + "/" + std::to_string(refuted) + "/" + std::to_string(unknown);
    if (underived) s += " " + std::to_string(underived) + " underived";
    return errors ? s + " +" + std::to_string(errors) + " errors" : s;
  }
};

// Whether the file holds `text`.
bool holds(const fs::path& file, const std::string& text) {
  std::ifstream in(file);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return all.find(text) != std::string::npos;
}

constexpr std::size_t most_argument_bytes = 100000;  // Linux takes at most 128 KiB in one argument

struct Bench_run {
  std::string quillet;
  fs::path work;

  // Seconds of one process given `lines` on standard input, less those of one given none: the
  // median of five pairs run back to back, so that a change in the machine's load hits both.
  double batch(const std::vector<std::string>& lines, double limit) {
    fs::path in = work / "batch", empty = work / "empty";
    std::ofstream out(in);
    for (const std::string& l : lines) out << l << '\n';
    out.close();
    std::ofstream{empty};
    std::vector<std::string> argv{quillet, "prove", "--timeout", number(limit)};
    std::vector<double> differences;
    for (int i = 0; i < 5; ++i) {
      double none = run(argv, empty, 10).seconds;
      differences.push_back(run(argv, in, 2 * limit * double(lines.size()) + 10).seconds - none);
    }
    return median(differences);
  }

  // Milliseconds per structure of a batch of 10 x samples of the row.
  std::string batch_ms(const Row& r, int samples, double limit) {
    std::vector<std::string> lines = r.kind == "classic" ? std::vector<std::string>(10 * samples, Bench::text(Bench::classic()))
                                                         : texts(structures(r, 10 * samples));
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.3f", std::max(batch(lines, limit), 0.0) / double(lines.size()) * 1000);  // noise can make it negative
    return ms;
  }

  void row(const Row& r, int samples, double limit) {
    double row_limit = limit * r.limit_factor;
    samples = r.picked.empty() ? std::max(samples, r.least_samples) : static_cast<int>(r.picked.size());
    std::vector<Formula> made = structures(r, samples);
    std::vector<double> seconds, names;
    double peak_mb = 0;
    Tally tally;
    for (const Formula& f : made) {
      std::string line = Bench::text(f), input = "/dev/null";
      std::vector<std::string> argv{quillet, "prove", "--timeout", number(row_limit)};
      argv.insert(argv.end(), r.options.begin(), r.options.end());
      if (line.size() < most_argument_bytes) {
        argv.insert(argv.end(), {"--", line});
      } else {  // past what one argument may hold: on standard input
        input = (work / "structure").string();
        std::ofstream(input) << line << '\n';
      }
      fs::path output = r.needs_derivation ? work / "output" : fs::path("/dev/null");
      Run one = run(argv, input, 2 * row_limit + 5, output);
      seconds.push_back(one.seconds);
      peak_mb = std::max(peak_mb, one.peak_mb);
      names.push_back(Bench::name_count(f));
      tally.add(one, line.size() < most_argument_bytes ? line : r.kind + " " + std::to_string(r.atoms), should_be_derivable(r),
                is_known_refuted(r), r.needs_derivation && !holds(output, "\"derivation\":"));
    }
    std::printf("%-12s %6d %6.0f %7s %6d/%-3d %9.4f %9.4f %7.0f  %-9s %9s\n", r.kind.c_str(), r.atoms, median(names),
                number(row_limit).c_str(), tally.decided(), samples, median(seconds),
                *std::max_element(seconds.begin(), seconds.end()), peak_mb, tally.text().c_str(),
                r.batch ? batch_ms(r, samples, row_limit).c_str() : "-");
    std::fflush(stdout);
  }
};

bool selected(const Row& r, const std::vector<std::string>& kinds) {
  return kinds.empty() || std::find(kinds.begin(), kinds.end(), r.kind) != kinds.end();
}

int table(const std::string& quillet, int samples, double limit, const std::vector<std::string>& kinds) {
  Bench_run bench{fs::absolute(quillet).string(), Testing::new_folder("quillet-prove-bench-")};
  fs::create_directories(bench.work);
  std::vector<double> empty, empty_mb;
  for (int i = 0; i < 5; ++i) {
    Run none = run({bench.quillet, "prove"}, "/dev/null", 10);
    empty.push_back(none.seconds), empty_mb.push_back(none.peak_mb);
  }
  std::printf("quillet prove, one process per structure: %d samples, limit %s s (x5 from 500 atoms), start-up %.1f ms, %.0f MB\n",
              samples, number(limit).c_str(), median(empty) * 1000, median(empty_mb));
  std::printf("%-12s %6s %6s %7s %10s %9s %9s %7s  %-9s %9s\n", "kind", "atoms", "names", "limit-s", "decided", "median-s",
              "worst-s", "peak-MB", "d/n/u", "batch-ms");
  for (const Row& r : rows())
    if (selected(r, kinds)) bench.row(r, samples, limit);
  fs::remove_all(bench.work);
  return 0;
}

int write(const fs::path& dir, int samples) {
  fs::create_directories(dir);
  for (const Row& r : rows()) {
    std::ofstream out(dir / (r.kind + "-" + std::to_string(r.atoms) + ".txt"));
    int count = r.kind == "classic" ? 1 : std::max(samples, r.least_samples);
    for (const std::string& line : texts(structures(r, count))) out << line << '\n';
  }
  return 0;
}

// What the generators claim, on small sizes: atom counts, canonical form, balance and the measure;
// and, by the program's exhaustive search, that the derivable ones (typed included) are derivable.
int check(const std::string& quillet) {
  int failures = 0;
  auto fail = [&](const std::string& what, const Formula& f) {
    if (++failures <= 20) std::fprintf(stderr, "%s: %s\n", what.c_str(), Bench::text(f).c_str());
  };
  std::vector<std::string> derivable;
  int nested = 0, typed_total = 0;
  for (int atoms : {6, 7, 8, 9, 10, 12, 20, 40, 100}) {
    int names = std::max(1, (atoms + 2) / 4);
    for (int i = 0; i < 150; ++i) {
      std::uint64_t seed = seed_of("check", atoms, i);
      Formula d = Bench::derivable(atoms, names, seed), six = Bench::derivable(atoms, 6, seed),
              t = Bench::typed(atoms, names, seed), n = Bench::near_miss(atoms, names, seed),
              r = Bench::random_structure(atoms, names, seed);
      for (const Formula* f : {&d, &six, &n, &r}) {
        if (Bench::atom_count(*f) != atoms) fail("atom count " + std::to_string(atoms), *f);
        if (!Bench::is_canonical(*f)) fail("not canonical", *f);
      }
      for (const Formula* f : {&d, &six, &t, &n})
        if (!Bench::balanced(*f) || Bench::twice_measure(*f) != 2) fail("unbalanced or measure", *f);
      if (Bench::atom_count(t) < atoms || Bench::atom_count(t) > atoms + 1) fail("atom count", t);
      typed_total++;
      nested += !Bench::is_canonical(t);
      if (atoms <= 12)
        for (const Formula* f : {&d, &six, &t}) derivable.push_back(Bench::text(*f));
    }
  }
  if (nested * 2 < typed_total) std::fprintf(stderr, "only %d of %d typed structures are nested\n", nested, typed_total), failures++;
  failures += Bench::check_scale(derivable);

  fs::path work = Testing::new_folder("quillet-prove-check-");
  fs::create_directories(work);
  {
    std::ofstream in(work / "in");
    for (const std::string& l : derivable) in << l << '\n';
  }
  run({fs::absolute(quillet).string(), "prove", "--timeout", "20"}, work / "in", 600, work / "out");
  std::ifstream out(work / "out");
  std::size_t k = 0;
  for (std::string line; std::getline(out, line);) {
    if (line != "derivable" && line != "not derivable" && line != "unknown") continue;
    if (k < derivable.size() && line != "derivable" && ++failures <= 20)
      std::fprintf(stderr, "%s: %s\n", line.c_str(), derivable[k].c_str());
    k++;
  }
  if (k != derivable.size()) std::fprintf(stderr, "%zu verdicts for %zu structures\n", k, derivable.size()), failures++;
  fs::remove_all(work);
  std::printf("%zu derivable structures decided by the search; %d failures\n", derivable.size(), failures);
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  struct sigaction action {};
  action.sa_handler = on_child;  // a handler, not the default: a blocked SIGCHLD then stays pending
  sigaction(SIGCHLD, &action, nullptr);
  sigset_t child;
  sigemptyset(&child);
  sigaddset(&child, SIGCHLD);
  sigprocmask(SIG_BLOCK, &child, nullptr);
  if (args.size() >= 2 && args[0] == "--write") return write(args[1], args.size() > 2 ? std::max(1, std::atoi(args[2].c_str())) : 10);
  if (args.size() == 2 && args[0] == "--check") return check(args[1]);
  if (args.empty() || args[0].rfind("--", 0) == 0) {
    std::fprintf(stderr, "usage: %s QUILLET [SAMPLES] [LIMIT] [KIND...] | --write DIR [SAMPLES] | --check QUILLET\n", argv[0]);
    return 2;
  }
  int samples = args.size() > 1 ? std::max(1, std::atoi(args[1].c_str())) : 10;
  double limit = args.size() > 2 ? std::atof(args[2].c_str()) : 1.0;
  if (!(limit > 0)) limit = 1.0;
  return table(args[0], samples, limit, std::vector<std::string>(args.begin() + std::min<std::size_t>(3, args.size()), args.end()));
}
