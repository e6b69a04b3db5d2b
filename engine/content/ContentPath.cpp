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
    if (part.empty() || part == ".") {
      error = "path \"" + path + "\" has an empty or \".\" segment";
      return false;
    }
  }
  return true;
}

std::string TemplateFilePath(const std::string& path) {
  const std::string ext = ".json";
  if (path.size() > ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0) return path;
  return "Resources/" + path + ext;
}

std::string LowerExtension(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

}  // namespace engine
