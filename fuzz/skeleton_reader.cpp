/*
 * Hands each libFuzzer input to ReadSkeleton as a string of bytes.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ReadSkeleton(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
