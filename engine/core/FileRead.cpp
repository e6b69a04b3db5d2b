/*
 * Maps each read result to a fixed phrase, except TooLarge, whose text is built from the limit
 * passed in.
 */
#include "engine/core/FileRead.h"

namespace engine {

std::string FileReadText(FileRead read, std::uintmax_t maxBytes) {
  switch (read) {
    case FileRead::Ok:
      return "was read";
    case FileRead::NotFound:
      return "was not found";
    case FileRead::IsFolder:
      return "is a folder, where a file is expected";
    case FileRead::NotPlainFile:
      return "is not a plain file";
    case FileRead::CannotOpen:
      return "cannot be opened";
    case FileRead::TooLarge:
      // Whole mebibytes print as MiB: 16777216 gives "16 MiB", while 1572864 has a remainder and
      // stays in bytes.
      if (maxBytes >= (std::uintmax_t{1} << 20) && maxBytes % (std::uintmax_t{1} << 20) == 0)
        return "is larger than " + std::to_string(maxBytes >> 20) + " MiB, more than any file of the game needs";
      return "is larger than " + std::to_string(maxBytes) + " bytes, more than any file of the game needs";
    case FileRead::Failed:
      // Failed shares the final return with any value outside the enum.
      break;
  }
  return "cannot be read";
}

}  // namespace engine
