#pragma once
// Opens an address in the browser or store application. A world's service
// (world.Get<UrlOpener>()).

#include <string>

namespace engine {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // False when the address was refused (only http, https and market addresses open).
  virtual bool Open(const std::string& url) = 0;
};

}  // namespace engine
