/*
 * Chooses the label's colour again every frame from its current text, falling back to the colour
 * saved in Awake.
 */
#include "ui/MessageTone.h"
#include "platform/engine/ReflectionBuilder.h"

namespace ts {

TS_REFLECT(MessageTone) {
  c.Field("penalty", &MessageTone::penalty);
  c.Field("reward", &MessageTone::reward);
}

void MessageTone::Awake() {
  if (auto* t = GetComponent<Text>()) neutral_ = t->color;
}

void MessageTone::LateUpdate() {
  auto* t = GetComponent<Text>();
  if (!t) return;
  const std::string& s = t->text;
  // A leading minus counts as an ASCII hyphen or as the UTF-8 minus sign U+2212.
  const bool minus = s.rfind("-", 0) == 0 || s.rfind("\xE2\x88\x92", 0) == 0;
  const bool plus = s.rfind("+", 0) == 0 || s.find("Coins Added") != std::string::npos;
  t->color = minus ? penalty : plus ? reward : neutral_;
}

}  // namespace ts
