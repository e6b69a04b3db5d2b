#pragma once

#include <string>

namespace engine {

// Only web and store addresses may be opened: http, https and market schemes, no
// control characters or spaces.
bool IsOpenableUrl(const std::string& url);

}  // namespace engine
