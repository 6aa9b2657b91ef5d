// The promotion feed as a hostile server might send it: parse under the
// game's limits, then read this game's entry the way the menu does.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/xml/Xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ts::XmlDocument doc;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!doc.Parse(text)) {
    // A refused document must be left empty.
    if (!doc.empty() || doc.error().empty()) __builtin_trap();
    return 0;
  }
  for (const char* path : {"tarvol/g12", "tarvol/g7", "tarvol", "tarvol/g12/x"}) {
    ts::XmlElement e = doc.SelectSingleNode(path);
    if (!e) continue;
    for (const char* a : {"imagep", "imagel", "linkto", "ratetext", "unlockmode", "downloadnow", "downloadnow_goto"})
      if (auto v = e.Attribute(a)) (void)v->size();
  }
  return 0;
}
