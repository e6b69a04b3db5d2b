#pragma once
// Headless address opener: checks the address as the real one does and records it.

#include <string>
#include <vector>

#include "engine/device/UrlOpener.h"

namespace engine {

class RecordingUrlOpener : public UrlOpener {
 public:
  bool Open(const std::string& url) override;
  const std::vector<std::string>& opened() const { return opened_; }
  const std::vector<std::string>& refused() const { return refused_; }

 private:
  std::vector<std::string> opened_;
  std::vector<std::string> refused_;
};

}  // namespace engine
