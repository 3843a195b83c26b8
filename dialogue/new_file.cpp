#include "dialogue/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "dialogue/held_interrupts.h"

namespace Prove {

namespace {

std::string numbered(const std::filesystem::path& folder, std::string_view stem, std::uint64_t n,
                     std::string_view extension) {
  return (folder / (std::string(stem) + std::to_string(n) + std::string(extension))).string();
}

// Writes the whole text to a fresh temporary file named after `near`; returns its name, or "" with errno
// set (EINTR when a held signal came).
std::string write_temporary(const std::string& near, std::string_view text, const Held_interrupts& held) {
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
    if (held.is_interrupted()) error = EINTR;
  }
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && held.is_interrupted()) error = EINTR;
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

// Makes the names placed in the folder last across a crash; a folder that cannot be synced (some file
// systems refuse) keeps them all the same.
void sync_folder(const std::filesystem::path& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

Written write_numbered_file(const std::filesystem::path& folder, std::string_view stem, std::uint64_t first,
                            std::string_view extension, const std::string& text) {
  return write_numbered_files(folder, stem, first, {{extension, text}});
}

Written write_numbered_files(const std::filesystem::path& folder, std::string_view stem, std::uint64_t first,
                             const std::vector<File_text>& files, const std::vector<std::string_view>& also_free) {
  // A signal that comes before the last file is placed undoes the export; after, the files stay. The
  // program then ends by it, when held is let go.
  Held_interrupts held;
  std::vector<std::string> temporaries;
  auto remove_temporaries = [&] {
    for (const std::string& t : temporaries) unlink(t.c_str());
  };
  for (const File_text& file : files) {
    temporaries.push_back(write_temporary(numbered(folder, stem, first, file.extension), file.text, held));
    if (temporaries.back().empty()) {
      int error = errno;
      temporaries.pop_back();
      remove_temporaries();
      return {first, error};
    }
  }
  for (std::uint64_t n = first;; ++n) {
    struct stat status;
    if (std::any_of(also_free.begin(), also_free.end(), [&](std::string_view extension) {
          return lstat(numbered(folder, stem, n, extension).c_str(), &status) == 0;
        }))
      continue;
    std::size_t placed = 0;
    int error = 0;
    for (; placed < files.size(); ++placed) {
      std::string name = numbered(folder, stem, n, files[placed].extension);
      error = held.is_interrupted() ? EINTR : move_without_replacing(temporaries[placed], name);
      if (error != 0) break;
    }
    if (error == 0) {
      sync_folder(folder);
      return {n, 0};
    }
    // A name taken, a move that failed or a signal: the files already placed under n go back beside
    // their names.
    for (std::size_t i = placed; i-- > 0;)
      if (move_without_replacing(numbered(folder, stem, n, files[i].extension), temporaries[i]) != 0)
        unlink(numbered(folder, stem, n, files[i].extension).c_str());
    if (error == EEXIST) continue;
    remove_temporaries();
    return {n, error};
  }
}

}  // namespace Prove
