// Downloaded picture bytes: whatever arrives, the decoder either refuses it
// or returns exactly width x height RGBA pixels within the limits.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/image/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ts::Picture p;
  std::string err;
  ts::PictureLimits limits;
  limits.maxWidth = 1024;  // keeps each run fast; the check is the same at 4096
  limits.maxHeight = 1024;
  if (ts::DecodePicture(data, size, p, err, limits)) {
    if (p.width <= 0 || p.height <= 0 || p.width > limits.maxWidth || p.height > limits.maxHeight) __builtin_trap();
    if (p.rgba.size() != static_cast<size_t>(p.width) * p.height * 4) __builtin_trap();
  } else if (err.empty() || !p.rgba.empty()) {
    __builtin_trap();
  }
  return 0;
}
