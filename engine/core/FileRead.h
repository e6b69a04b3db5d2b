#pragma once
// What became of reading one file, and the one way every message words it.

#include <cstdint>
#include <string>

namespace engine {

// Nothing the game reads comes near this: a content file, a skeleton export, a picture, a
// sound or a store larger than it is damaged or not ours, and reading it whole would stall
// the game and take its memory.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{16} << 20;

enum class FileRead {
  Ok,
  NotFound,      // nothing at the path (or a link that leads nowhere)
  IsFolder,      // a folder where a file is expected
  NotPlainFile,  // a FIFO, socket or device: never opened, reading one may never end
  CannotOpen,    // there, but no permission
  TooLarge,      // longer than the limit given; nothing past it was kept
  Failed,        // opened, but reading stopped on an error
};

// The predicate a message puts after the file's name: "is not a plain file". `maxBytes` is
// the limit TooLarge refers to.
std::string FileReadText(FileRead read, std::uintmax_t maxBytes = kMaxFileBytes);

}  // namespace engine
