#include "dialogue/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace Prove {

namespace {

std::string numbered(const std::filesystem::path& folder, std::string_view stem, std::uint64_t n,
                     std::string_view extension) {
  return (folder / (std::string(stem) + std::to_string(n) + std::string(extension))).string();
}

// Writes the whole text to a fresh temporary file named after `near`; returns its name, or "" with errno set.
std::string write_temporary(const std::string& near, const std::string& text) {
  std::string temporary = near + ".XXXXXX";
  int fd = mkstemp(temporary.data());
  if (fd < 0) return {};
  mode_t mask = umask(0);
  umask(mask);
  int error = fchmod(fd, 0666 & ~mask) == 0 ? 0 : errno;
  for (std::size_t done = 0; error == 0 && done < text.size();) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno != EINTR) error = errno;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0) return temporary;
  unlink(temporary.c_str());
  errno = error;
  return {};
}

// Gives the file `from` the name `to` unless `to` exists (EEXIST); returns 0 or the errno.
int move_without_replacing(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
#endif
  // A file system without that move: a second link, which also fails on an existing name.
  if (link(from.c_str(), to.c_str()) != 0) return errno;
  unlink(from.c_str());
  return 0;
}

}  // namespace

Written write_numbered_file(const std::filesystem::path& folder, std::string_view stem, std::uint64_t first,
                            std::string_view extension, const std::string& text) {
  std::string temporary = write_temporary(numbered(folder, stem, first, extension), text);
  if (temporary.empty()) return {first, errno};
  for (std::uint64_t n = first;; ++n) {
    int error = move_without_replacing(temporary, numbered(folder, stem, n, extension));
    if (error == EEXIST) continue;
    if (error != 0) unlink(temporary.c_str());
    return {n, error};
  }
}

}  // namespace Prove
