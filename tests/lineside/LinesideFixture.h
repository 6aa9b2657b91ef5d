// The driving test level plus a message label and panel; rule components are
// placed far from the line and their contact callbacks are called directly.
#pragma once

#include <string>

#include "driving/DrivingFixture.h"

namespace ts::test {

inline std::string MessageCanvas() {
  return R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "MsgBg", "active": false, "components": [{"type": "Image"}]},
    {"name": "Msg", "components": [{"type": "Text", "text": " "}]}]})";
}

class LinesideTest : public DrivingTest {
 protected:
  void BootWith(const std::string& objects) { Boot(MessageCanvas() + (objects.empty() ? "" : ", " + objects)); }
  Collider& Loco() const { return *tm->GetComponent<Collider>(); }
  Text& Msg() const { return *At<Text>("/UI/Msg"); }
  bool MsgShown() const { return Obj("/UI/MsgBg")->activeSelf(); }
  void SetCoins(int n) {
    gm->totalCoins = n;
    Prefs::SetInt("TotalCoins", n);
  }
};

}  // namespace ts::test
