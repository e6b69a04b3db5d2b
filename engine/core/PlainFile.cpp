/*
 * Opens and reads regular files through POSIX descriptors, turning file modes and errno values
 * into FileRead. Open stores the descriptor and size only after every check has passed, so a
 * refused Open leaves the object closed. Read advances the descriptor's position, while ReadAt
 * leaves it where it was.
 */
#include "engine/core/PlainFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

namespace {

FileRead Kind(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return FileRead::Ok;
  if (S_ISDIR(st.st_mode)) return FileRead::IsFolder;
  return FileRead::NotPlainFile;
}

FileRead FromErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
      return FileRead::NotFound;
    case EISDIR:
      return FileRead::IsFolder;
    case ENXIO:  // a socket, or a device with nothing behind it
      return FileRead::NotPlainFile;
    default:
      return FileRead::CannotOpen;
  }
}

}  // namespace

PlainFile::~PlainFile() { Close(); }

FileRead PlainFile::Check(const std::filesystem::path& file) {
  struct stat st {};
  // stat follows links, so a link is judged by its target, and a dangling one ends as NotFound
  // through ENOENT.
  if (::stat(file.c_str(), &st) != 0) return FromErrno(errno);
  return Kind(st);
}

FileRead PlainFile::Open(const std::filesystem::path& file) {
  Close();
  // Looked at first, so that no device is ever opened; and again once open, in case the
  // file was swapped in between. O_NONBLOCK keeps even that swapped-in FIFO from blocking.
  if (const FileRead kind = Check(file); kind != FileRead::Ok) return kind;
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return FromErrno(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return FileRead::Failed;
  }
  if (const FileRead kind = Kind(st); kind != FileRead::Ok) {
    ::close(fd);
    return kind;
  }
  fd_ = fd;
  size_ = static_cast<std::uintmax_t>(st.st_size);
  return FileRead::Ok;
}

std::ptrdiff_t PlainFile::Read(void* out, std::size_t n) {
  if (fd_ < 0) return -1;
  for (;;) {
    const ssize_t got = ::read(fd_, out, n);
    if (got >= 0) return got;
    // A read interrupted by a signal before it got any data is repeated; a short count is returned
    // as it is.
    if (errno != EINTR) return -1;
  }
}

bool PlainFile::ReadAt(std::uintmax_t offset, void* out, std::size_t n) {
  if (fd_ < 0) return false;
  auto* to = static_cast<char*>(out);
  while (n > 0) {
    const ssize_t got = ::pread(fd_, to, n, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    // Reaching the end before `n` bytes is a failure too, though `out` may already be partly
    // filled.
    if (got <= 0) return false;
    to += got;
    n -= static_cast<std::size_t>(got);
    offset += static_cast<std::uintmax_t>(got);
  }
  return true;
}

void PlainFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  // With -1 stored, a second Close, such as the destructor's, does nothing, and later reads fail.
  fd_ = -1;
  size_ = 0;
}

}  // namespace engine
