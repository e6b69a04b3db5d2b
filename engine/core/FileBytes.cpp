#include "engine/core/FileBytes.h"

#include <fstream>
#include <system_error>

namespace engine {

FileRead ReadFileBytes(const std::filesystem::path& file, std::string& out, std::uintmax_t maxBytes) {
  out.clear();
  std::error_code ec;
  // An ifstream opens a folder on Linux and then fails its first read.
  if (std::filesystem::is_directory(file, ec)) return FileRead::CannotOpen;
  std::ifstream in(file, std::ios::binary);
  if (!in) return FileRead::CannotOpen;
  // The size is a hint only: the file may change while it is read.
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (!ec && maxBytes != 0 && size > maxBytes) return FileRead::TooLarge;
  if (!ec) out.reserve(static_cast<std::size_t>(size));
  char chunk[65536];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    out.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (maxBytes != 0 && out.size() > maxBytes) {
      out.clear();
      return FileRead::TooLarge;
    }
  }
  if (in.bad()) {
    out.clear();
    return FileRead::Failed;
  }
  return FileRead::Ok;
}

}  // namespace engine
