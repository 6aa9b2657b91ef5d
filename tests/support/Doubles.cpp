/*
 * Opens no page: an address that passes the check is stored, a refused one only logs a warning.
 */
#include "support/Doubles.h"

#include "platform/engine/Log.h"

namespace ts {

bool RecordingWebOpener::Open(const std::string& url) {
  if (!IsOpenableWebAddress(url)) {
    LogWarning("web", "refused to open \"" + url + "\": only http and https addresses are opened");
    return false;
  }
  opened.push_back(url);
  return true;
}

}  // namespace ts
