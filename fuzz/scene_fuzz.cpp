// Scene-file builder: any bytes give either a staging tree or an error that
// names the file and the place; never a crash, a hang or an escaped exception.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/boot/Boot.h"
#include "platform/engine/Log.h"
#include "platform/scene/SceneFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Refusals are expected by the thousand; the console would dominate the run.
  ts::SetLogSink([](ts::LogLevel, const char*, const std::string&) {});
  ts::BootEngine();  // scene loader, "along" placement on rails
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string err;
  auto staging = ts::SceneFile::BuildFromText(text, "fuzz.json", err);
  // Every refusal says where: the file name leads the message.
  if (!staging && err.rfind("fuzz.json", 0) != 0 && err.rfind("prefabs/", 0) != 0) {
    std::fprintf(stderr, "error without its place: %s\n", err.c_str());
    __builtin_trap();
  }
  return 0;
}
