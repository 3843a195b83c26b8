/*
 * Moves bytes between file descriptors and stream buffers, retrying calls that a signal
 * interrupts. Drained buffers and large pieces both go through write_all, which writes nothing
 * more once the stream's error is set. Buffered output leaves only when a piece does not fit or
 * the stream is flushed, so flush before asking for the error.
 */
#include "app/std_streams.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

bool write_all(int fd, std::string_view text, int& error) {
  if (error != 0) return false;
  for (std::size_t done = 0; done < text.size();) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write returning 0 sets no errno; EIO keeps the failure from reading as success.
      error = n < 0 ? errno : EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

Fd_input::int_type Fd_input::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (m_error != 0) return traits_type::eof();
  for (;;) {
    ssize_t n = ::read(m_fd, m_buffer.data(), m_buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) m_error = errno;
    // The end of input is not remembered, so a later call reads again; a failed read is final.
    if (n <= 0) return traits_type::eof();
    setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + n);
    return traits_type::to_int_type(*gptr());
  }
}

bool Fd_output::drain() {
  bool written = write_all(m_fd, std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())), m_error);
  // Emptied even after a failure: the unwritten text is dropped.
  setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
  return written;
}

Fd_output::int_type Fd_output::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize Fd_output::xsputn(const char* s, std::streamsize n) {
  auto size = static_cast<std::size_t>(n);
  if (size <= static_cast<std::size_t>(epptr() - pptr())) {
    std::memcpy(pptr(), s, size);
    pbump(static_cast<int>(n));
    return n;
  }
  if (!drain()) return 0;
  // All 65536 bytes are now free, so this call copies and recurses no further: with 100 free, a
  // piece of 200 ends here, one of 70000 below.
  if (size < m_buffer.size()) return xsputn(s, n);
  return write_all(m_fd, std::string_view(s, size), m_error) ? n : 0;  // a large piece goes straight through
}

int Fd_output::sync() { return drain() ? 0 : -1; }

int with_stream_errors(int status, int read_error, int write_error, Stream_failures failed) {
  if (write_error != 0) std::cerr << "quillet: write error: " << std::strerror(write_error) << "\n";
  if (read_error != 0) std::cerr << "quillet: read error: " << std::strerror(read_error) << "\n";
  // When both failed, the write's status wins.
  return write_error != 0 ? failed.write : read_error != 0 ? failed.read : status;
}
