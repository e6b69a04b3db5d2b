#pragma once
// Reading a whole file into memory, the one way every loader does it. Each caller names
// the file its own way; FileReadText words what went wrong.

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/FileRead.h"

namespace engine {

// The file's bytes into `out` (replaced; empty unless Ok). Refuses what is not a plain file
// without blocking on it. `maxBytes` 0: no limit.
FileRead ReadFileBytes(const std::filesystem::path& file, std::string& out, std::uintmax_t maxBytes = kMaxFileBytes);

}  // namespace engine
