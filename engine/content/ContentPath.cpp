/*
 * Turns a path written in content into a file under the root. The text is checked first, without
 * touching the disk; the disk is consulted only to follow symbolic links. Success says nothing
 * about the file existing, so callers still handle a failed open.
 */
#include "engine/content/ContentPath.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace engine {

bool IsSafeContentPath(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "empty path";
    return false;
  }
  if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos) {
    error = "path \"" + path + "\" contains a forbidden character";
    return false;
  }
  // Joining an absolute path with operator/ would discard the root altogether; the colon test
  // catches drive forms such as "C:x".
  if (path[0] == '/' || (path.size() > 1 && path[1] == ':')) {
    error = "absolute path \"" + path + "\" refused; paths are relative to the content root";
    return false;
  }
  std::stringstream ss(path);
  std::string part;
  while (std::getline(ss, part, '/')) {
    if (part == "..") {
      error = "path \"" + path + "\" refused: \"..\" would leave the content root";
      return false;
    }
    // "a//b" splits into "a", "" and "b" and is refused, while "a/" yields only "a" and passes.
    if (part.empty() || part == ".") {
      error = "path \"" + path + "\" has an empty or \".\" segment";
      return false;
    }
  }
  return true;
}

bool ResolveContentFile(const std::filesystem::path& root, const std::string& path, std::filesystem::path& file,
                        std::string& error) {
  namespace fs = std::filesystem;
  if (!IsSafeContentPath(path, error)) return false;
  file = root / path;
  std::error_code ec;
  // Only links need the look: without one, a checked path cannot leave the root.
  bool linked = false;
  fs::path walk = root;
  for (const auto& part : fs::path(path)) {
    walk /= part;
    if (fs::is_symlink(fs::symlink_status(walk, ec))) {
      linked = true;
      break;
    }
  }
  if (!linked) return true;
  const fs::path realRoot = fs::weakly_canonical(root, ec);
  // A failure on the root keeps ec set, so an unresolvable link is refused.
  const fs::path target = ec ? fs::path() : fs::weakly_canonical(file, ec);
  if (!ec) {
    auto r = realRoot.begin(), t = target.begin();
    // Comparing whole components keeps /data/game2 from passing as inside /data/game, as a string
    // prefix would.
    for (; r != realRoot.end() && t != target.end() && *r == *t; ++r, ++t) {
    }
    // A trailing empty part is the root's own trailing slash.
    if (r == realRoot.end() || (r->empty() && std::next(r) == realRoot.end())) return true;
  }
  error = "path \"" + path + "\" refused: a symbolic link leads outside the content root";
  return false;
}

std::string TemplateFilePath(const std::string& path) {
  const std::string ext = ".json";
  if (path.size() > ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0) return path;
  return "Resources/" + path + ext;
}

std::string LowerExtension(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  // tolower is undefined for negative char values, hence unsigned char.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

}  // namespace engine
