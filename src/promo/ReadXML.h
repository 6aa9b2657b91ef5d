// The promotion feed's values that the menu and the garage read. They live in
// statics so they outlast the scene that fetched them. Only the fields those
// screens read are here so far; the feed reader itself fills them.
#pragma once

#include <string>

#include "platform/engine/Engine.h"

namespace ts {

class ReadXML : public Component {
  TS_COMPONENT(ReadXML, Component)
 public:
  /// Page opened by a tap on the cross-promotion picture.
  static inline std::string crossPromoLink;
  /// Body of the rate-us prompt; empty until a feed gave one.
  static inline std::string rateme_text;
  /// The feed's mode flag ("unlockmode"); empty until a feed gave one.
  static inline std::string rateme_id;
  /// "1" opens the head-to-head race entry; nothing in the game sets it.
  static inline std::string isMultiplayer;
  /// Page opened by the garage's download-now picture.
  static inline std::string downloadNow_gotolink;
};

}  // namespace ts
