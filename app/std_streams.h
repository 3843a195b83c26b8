#pragma once

#include <array>
#include <streambuf>
#include <string_view>

// Standard input and output as streams over their file descriptors that remember the first error of
// the system calls beneath them, so that the program can report it instead of taking a failed read
// for the end of input or a failed write for success.

bool write_all(int fd, std::string_view text, int& error);  // false on failure, the errno kept in `error`

class Fd_input : public std::streambuf {
 public:
  explicit Fd_input(int fd) : m_fd(fd) {}
  int error() const { return m_error; }  // the errno of a failed read, 0 when none: the end of input is no error

 protected:
  int_type underflow() override;

 private:
  int m_fd;
  int m_error = 0;
  std::array<char, 1 << 16> m_buffer;
};

class Fd_output : public std::streambuf {
 public:
  explicit Fd_output(int fd) : m_fd(fd) { setp(m_buffer.data(), m_buffer.data() + m_buffer.size()); }
  int error() const { return m_error; }  // the errno of the first failed write, 0 when none

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  bool drain();  // writes out what is buffered; false once a write has failed
  int m_fd;
  int m_error = 0;
  std::array<char, 1 << 16> m_buffer;
};

// The exit status after reporting on standard error, once each, a failed read or write: those of
// a failed write or read, else `status`.
struct Stream_failures {
  int write = 1, read = 1;
};
int with_stream_errors(int status, int read_error, int write_error, Stream_failures failed = {});
