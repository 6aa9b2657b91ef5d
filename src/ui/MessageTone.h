// Colours a rule message by what it says: a penalty ("-100 ...") in red, a
// reward ("100 Coins Added", "+...") in green, anything else in the label's
// own colour. The message text itself is left exactly as the rule wrote it.
#pragma once

#include "platform/engine/Engine.h"
#include "platform/widgets/Widgets.h"

namespace ts {

class MessageTone : public Component {
  TS_COMPONENT(MessageTone, Component)
 public:
  Color penalty{1.0f, 0.36f, 0.32f, 1};
  Color reward{0.45f, 0.95f, 0.45f, 1};
  void Awake() override;
  void LateUpdate() override;

 private:
  Color neutral_{1, 1, 1, 1};
};

}  // namespace ts
