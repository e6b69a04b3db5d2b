#pragma once
// Opens an address with the desktop's opener (xdg-open), with a fixed argument vector
// and never through a shell.

#include "engine/device/UrlOpener.h"

namespace engine {

class SystemUrlOpener : public UrlOpener {
 public:
  bool Open(const std::string& url) override;
};

}  // namespace engine
