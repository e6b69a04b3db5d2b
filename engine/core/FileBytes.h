#pragma once
// Reading a whole file into memory, the one way every loader does it. Each caller words
// its own message; this only says which step failed.

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

enum class FileRead {
  Ok,
  CannotOpen,  // missing, a folder, or no permission
  TooLarge,    // longer than the limit given; nothing past it was kept
  Failed,      // opened, but reading stopped on an error
};

// The file's bytes into `out` (replaced). `maxBytes` 0: no limit.
FileRead ReadFileBytes(const std::filesystem::path& file, std::string& out, std::uintmax_t maxBytes = 0);

}  // namespace engine
