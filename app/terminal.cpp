#include "app/terminal.h"

#include <editline/readline.h>
#include <langinfo.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <streambuf>
#include <string_view>
#include <utility>

#include "app/std_streams.h"

namespace {

// Writes to standard output, holding back the text after the last line feed until more output
// comes (written first) or a read takes it as its prompt.
class Output : public std::streambuf {
 public:
  std::string take_prompt() { return std::exchange(m_pending, {}); }
  int finish() {  // writes what is held back; the errno of the first failed write, or 0
    write_now(std::exchange(m_pending, {}));
    return m_error;
  }
  void write_now(const std::string& text) { ::write_all(1, text, m_error); }

 protected:
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) m_text += static_cast<char>(c);
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    m_text.append(s, static_cast<std::size_t>(n));
    return n;
  }
  int sync() override {
    std::size_t end = m_text.rfind('\n');
    bool written = true;
    if (end != std::string::npos) {
      written = ::write_all(1, m_pending + m_text.substr(0, end + 1), m_error);
      m_pending = m_text.substr(end + 1);
    } else {
      m_pending += m_text;
    }
    m_text.clear();
    return written ? 0 : -1;
  }

 private:
  std::string m_text;
  std::string m_pending;
  int m_error = 0;
};

// The names of the atoms typed in this run, offered by the Tab key. libedit calls back without a
// context, hence the one pointer.
const std::set<std::string>* completion_names = nullptr;

char* next_name(const char* text, int state) {
  static std::set<std::string>::const_iterator at;
  std::string_view prefix(text);
  if (state == 0) at = completion_names->lower_bound(std::string(prefix));
  if (at == completion_names->end() || at->compare(0, prefix.size(), prefix) != 0) return nullptr;
  return strdup((at++)->c_str());
}

char** complete_name(const char* text, int, int) {
  rl_attempted_completion_over = 1;  // no file names, also when no atom name fits
  return rl_completion_matches(text, next_name);
}

// Set by Ctrl-C while a line is being read, on the thread that reads it: a signal may be handled by
// any thread of the process, so another thread passes it on, to interrupt the read.
volatile std::sig_atomic_t interrupted = 0;
pthread_t reader;
void on_interrupt(int) {
  if (pthread_equal(pthread_self(), reader))
    interrupted = 1;
  else
    pthread_kill(reader, SIGINT);
}

// The next character typed, as a code point (libedit takes what this returns as one wide character,
// so UTF-8 is put together here), or EOF at the end of input. When Ctrl-C interrupts the read, a
// line feed: it ends the line, which read_line_with then drops.
int read_character(FILE* in) {
  auto byte = [&]() -> int {
    for (;;) {
      unsigned char c;
      ssize_t n = ::read(fileno(in), &c, 1);
      if (n == 1) return c;
      if (n < 0 && errno == EINTR) {
        if (interrupted) return '\n';
        continue;
      }
      return EOF;
    }
  };
  int c = byte();
  int length = c >= 0xf0 && c <= 0xf4 ? 4 : c >= 0xe0 && c <= 0xef ? 3 : c >= 0xc2 && c <= 0xdf ? 2 : 1;
  if (c == EOF || length == 1) return c;
  int code = c & (0x3f >> (length - 1));
  for (int k = 1; k < length; ++k) {
    int next = byte();
    if (next == EOF) return EOF;
    if ((next & 0xc0) != 0x80) return 0xfffd;  // not UTF-8: the replacement character
    code = (code << 6) | (next & 0x3f);
  }
  return code;
}

// Reads one line with libedit. Ctrl-C drops what was typed and shows the prompt again, as shells
// do; only while a line is read, so that it still stops a long computation. Nothing at the end of input.
char* read_line_with(const std::string& prompt, Output& output) {
  for (;;) {
    struct sigaction catching {}, previous {};
    catching.sa_handler = on_interrupt;
    sigemptyset(&catching.sa_mask);
    catching.sa_flags = 0;  // no restart: the read is interrupted and the line given up
    interrupted = 0;
    reader = pthread_self();
    sigaction(SIGINT, &catching, &previous);
    char* line = readline(prompt.c_str());
    sigaction(SIGINT, &previous, nullptr);
    if (!interrupted) return line;
    std::free(line);
    output.write_now("^C\n");
  }
}

// Reads each line with libedit, the held-back prompt shown before it.
class Input : public std::streambuf {
 public:
  Input(Output& output, std::string history_file) : m_output(output), m_history_file(std::move(history_file)) {
    completion_names = &m_names;
    rl_getc_function = read_character;
    rl_catch_signals = 0;  // Ctrl-C comes to read_line_with's handler, not through libedit's
    rl_attempted_completion_function = complete_name;
    rl_basic_word_break_characters = " \t\n[]()|*,-";
  }

  void keep_last_line() {  // the line just read was a structure: recalled with the arrows and kept in the file
    add_history(m_last.c_str());
    for (std::size_t at = 0; (at = m_last.find_first_of(name_start, at)) != std::string::npos;) {
      std::size_t end = m_last.find_first_not_of(name_rest, at);
      m_names.insert(m_last.substr(at, end - at));
      at = end;
    }
    if (m_history_file.empty()) return;
    if (FILE* f = std::fopen(m_history_file.c_str(), "a")) {  // a file that cannot be written keeps nothing, silently
      std::fprintf(f, "%s\n", m_last.c_str());
      std::fclose(f);
    }
  }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    std::string prompt = m_output.take_prompt();
    char* line = read_line_with(prompt, m_output);
    if (!line) {  // Ctrl-D on an empty line: the end of input, and the shell's prompt on a line of its own
      m_output.write_now("\n");
      return traits_type::eof();
    }
    m_last = line;
    std::free(line);
    m_line = m_last + '\n';
    setg(m_line.data(), m_line.data(), m_line.data() + m_line.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  static constexpr const char* name_start = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_~";
  static constexpr const char* name_rest = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_~0123456789";
  Output& m_output;
  std::string m_history_file;
  std::string m_last;  // the last line read, without its line feed
  std::string m_line;
  std::set<std::string> m_names;
};

}  // namespace

struct Terminal::Buffers {
  Output output;
  Input input;
  Buffers(std::string history_file) : input(output, std::move(history_file)) {}
};

Terminal::Terminal(std::string history_file)
    : m_buffers(std::make_unique<Buffers>(history_file)), m_in(&m_buffers->input), m_out(&m_buffers->output) {
  // Characters beyond ASCII (the signs of formulas, say) are shown as typed only in a UTF-8 locale:
  // the user's, else C.UTF-8. Only the character type is set: numbers are read as ever.
  if (!std::setlocale(LC_CTYPE, "") || std::string_view(nl_langinfo(CODESET)) != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");
  using_history();
  std::ifstream kept(history_file);  // a missing or unreadable file: no history
  for (std::string line; std::getline(kept, line);)
    if (!line.empty()) add_history(line.c_str());
}

Terminal::~Terminal() = default;

int Terminal::finish() {
  m_out.flush();
  return m_buffers->output.finish();
}

void Terminal::keep_last_line() { m_buffers->input.keep_last_line(); }
std::istream& Terminal::in() { return m_in; }
std::ostream& Terminal::out() { return m_out; }

std::string history_file_from_environment() {
  if (const char* set = std::getenv("QUILLET_HISTORY")) return set;
  const char* home = std::getenv("HOME");
  return home && *home ? std::string(home) + "/.quillet_history" : std::string();
}
