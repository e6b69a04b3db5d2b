/*
 * Feeds libFuzzer inputs to one ContentSandbox shared by the whole run.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzInputs.h"

namespace {
fuzz::ContentSandbox* g_sandbox = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Static, so the content is copied once, not for each input.
  static fuzz::ContentSandbox sandbox(RS_CONTENT_DIR);
  g_sandbox = &sandbox;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  g_sandbox->Load(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
