#pragma once

#include <string>
#include <vector>

namespace engine {

// One problem found in authored data: which file, where in it, what is wrong.
struct ContentError {
  std::string file;
  std::string pointer;  // JSON pointer of the offending value
  std::string message;
  std::string ToString() const { return file + ": " + (pointer.empty() ? "/" : pointer) + ": " + message; }
};

using ContentErrors = std::vector<ContentError>;

}  // namespace engine
