#pragma once
// Fresh folders for tests that write files, under the system's temporary folder.

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace testsupport {

// A new, empty folder named `prefix` plus a unique ending; empty when none could be made.
inline std::filesystem::path MakeTempFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

// Removes the folder and everything in it; one already gone is no error.
inline void RemoveFolder(const std::filesystem::path& folder) {
  if (folder.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

}  // namespace testsupport
