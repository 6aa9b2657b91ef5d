// The on-screen rule message: text on a label over its background panel,
// blanked again by the component's scheduled ClearText.
#pragma once

#include <string>

#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/widgets/Widgets.h"

namespace ts {

inline bool IsEngine(Collider& other) { return other.gameObject().tag == "Engine"; }

inline void ShowRuleMessage(const Ref<Text>& label, const Ref<GameObject>& bg, const std::string& text) {
  label->text = text;
  bg->SetActive(true);
}

inline void ClearRuleMessage(const Ref<Text>& label, const Ref<GameObject>& bg) {
  label->text = " ";
  bg->SetActive(false);
}

/// Takes `amount` coins only when the total covers it (never goes negative).
void TakeCoins(int amount);

}  // namespace ts
