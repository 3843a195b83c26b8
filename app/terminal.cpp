#include "app/terminal.h"

#include <editline/readline.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <cstdlib>
#include <streambuf>
#include <utility>

#include "app/std_streams.h"

namespace {

// Writes to standard output, holding back the text after the last line feed until more output
// comes (written first) or a read takes it as its prompt.
class Output : public std::streambuf {
 public:
  std::string take_prompt() { return std::exchange(m_pending, {}); }
  int finish() {  // writes what is held back; the errno of the first failed write, or 0
    ::write_all(1, std::exchange(m_pending, {}), m_error);
    return m_error;
  }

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

bool is_answer(const std::string& line) {
  if (line.find_first_not_of("0123456789") == std::string::npos) return true;
  for (const char* word : {"y", "Y", "yes", "Yes", "n", "N", "no", "No"})
    if (line == word) return true;
  return false;
}

// Reads each line with libedit, the held-back prompt shown before it.
class Input : public std::streambuf {
 public:
  Input(Output& output, std::string history_file) : m_output(output), m_history_file(std::move(history_file)) {}

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    std::string prompt = m_output.take_prompt();
    char* line = readline(prompt.c_str());
    if (!line) return traits_type::eof();  // Ctrl-D on an empty line: the end of input
    m_line = line;
    std::free(line);
    if (!m_line.empty()) {
      add_history(m_line.c_str());
      if (!is_answer(m_line) && !m_history_file.empty()) keep(m_line);
    }
    m_line += '\n';
    setg(m_line.data(), m_line.data(), m_line.data() + m_line.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  void keep(const std::string& line) {  // a history that cannot be written is not kept, silently
    if (FILE* f = std::fopen(m_history_file.c_str(), "a")) {
      std::fprintf(f, "%s\n", line.c_str());
      std::fclose(f);
    }
  }
  Output& m_output;
  std::string m_history_file;
  std::string m_line;
};

}  // namespace

struct Terminal::Buffers {
  Output output;
  Input input;
  Buffers(std::string history_file) : input(output, std::move(history_file)) {}
};

Terminal::Terminal(std::string history_file)
    : m_buffers(std::make_unique<Buffers>(history_file)), m_in(&m_buffers->input), m_out(&m_buffers->output) {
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

std::istream& Terminal::in() { return m_in; }
std::ostream& Terminal::out() { return m_out; }

std::string history_file_from_environment() {
  if (const char* set = std::getenv("QUILLET_HISTORY")) return set;
  const char* home = std::getenv("HOME");
  return home && *home ? std::string(home) + "/.quillet_history" : std::string();
}
