#pragma once
// A file opened for reading only once it is known to be a plain file. Every file the game
// reads goes through here: a FIFO, socket or device in a file's place would block the
// reader for ever (or read without end), so it is refused before it is opened.

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "engine/core/FileRead.h"

namespace engine {

class PlainFile {
 public:
  PlainFile() = default;
  ~PlainFile();
  PlainFile(const PlainFile&) = delete;
  PlainFile& operator=(const PlainFile&) = delete;

  // Ok, or why the file is refused (nothing is left open then).
  FileRead Open(const std::filesystem::path& file);
  // What Open would refuse, without opening: for files another library opens by name.
  // NotFound for nothing there, which such a library may go on to create.
  static FileRead Check(const std::filesystem::path& file);

  bool isOpen() const { return fd_ >= 0; }
  // The size when it was opened.
  std::uintmax_t size() const { return size_; }
  // Up to `n` bytes at the current place; the count read, 0 at the end, -1 on an error.
  std::ptrdiff_t Read(void* out, std::size_t n);
  // False unless all `n` bytes at `offset` were read.
  bool ReadAt(std::uintmax_t offset, void* out, std::size_t n);
  void Close();

 private:
  int fd_ = -1;
  std::uintmax_t size_ = 0;
};

}  // namespace engine
