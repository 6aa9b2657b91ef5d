// Runner-script parser: tokenising lines, reading values, printing and
// comparing them. Any bytes end in values or an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/runner/Runner.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ts::SetLogSink([](ts::LogLevel, const char*, const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::string err;
    auto tok = ts::TokenizeLine(line, err);
    if (!err.empty() && !tok.empty()) __builtin_trap();  // an error gives no tokens
    for (size_t i = 0; i < tok.size(); ++i) {
      ts::json v = ts::ParseValue(tok[i]);
      std::string shown = ts::Runner::Format(v);
      std::string cerr;
      if (i > 0) ts::Runner::Compare(ts::ParseValue(tok[i - 1]), "<=", v, cerr);
      (void)shown;
    }
  }
  return 0;
}
