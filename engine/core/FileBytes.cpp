/*
 * Drains a PlainFile into a string in 64 KiB chunks, testing the limit first against the size seen
 * at opening and then against the bytes gathered.
 */
#include "engine/core/FileBytes.h"

#include "engine/core/PlainFile.h"

namespace engine {

FileRead ReadFileBytes(const std::filesystem::path& file, std::string& out, std::uintmax_t maxBytes) {
  out.clear();
  PlainFile in;
  if (const FileRead opened = in.Open(file); opened != FileRead::Ok) return opened;
  // The size is a hint only: the file may change while it is read.
  const std::uintmax_t size = in.size();
  if (maxBytes != 0 && size > maxBytes) return FileRead::TooLarge;
  out.reserve(static_cast<std::size_t>(size));
  char chunk[65536];
  for (;;) {
    const std::ptrdiff_t got = in.Read(chunk, sizeof chunk);
    if (got == 0) break;
    if (got < 0) {
      out.clear();
      return FileRead::Failed;
    }
    out.append(chunk, static_cast<std::size_t>(got));
    // Stops a file that grew after it was opened; by then `out` exceeds the limit by one chunk at
    // most.
    if (maxBytes != 0 && out.size() > maxBytes) {
      out.clear();
      return FileRead::TooLarge;
    }
  }
  return FileRead::Ok;
}

}  // namespace engine
