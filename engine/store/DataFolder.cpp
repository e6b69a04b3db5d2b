#include "engine/store/DataFolder.h"

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

const char* NonEmptyEnv(const char* name) {
  const char* v = std::getenv(name);
  return (v && *v) ? v : nullptr;
}

}  // namespace

std::filesystem::path DefaultDataFolder() {
  // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME")) {
    std::filesystem::path p(xdg);
    if (p.is_absolute()) return p / "riddlestage";
  }
  if (const char* home = NonEmptyEnv("HOME")) return std::filesystem::path(home) / ".local" / "share" / "riddlestage";
  // Pin the working folder now so a later change of it does not move the data.
  std::error_code ec;
  std::filesystem::path cwd = std::filesystem::current_path(ec);
  if (ec) return std::filesystem::path(".") / "riddlestage-data";
  return cwd / "riddlestage-data";
}

bool EnsureFolder(const std::filesystem::path& folder, std::string& error) {
  try {
    if (folder.empty()) {
      error = "no data folder given";
      return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // create_directories reports an existing non-folder inconsistently across
    // library versions, so ask again.
    std::error_code statEc;
    if (std::filesystem::is_directory(folder, statEc)) return true;
    error = "cannot create data folder \"" + folder.string() +
            "\": " + (ec ? ec.message() : std::string("something other than a folder is there"));
    return false;
  } catch (...) {
    error = "cannot create data folder: out of memory";
    return false;
  }
}

}  // namespace engine
