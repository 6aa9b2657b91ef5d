/*
 * Polls the store at the end of each frame and shows or hides a warning strip to match. EndFrame
 * decides, Show builds the banner on first need and afterwards only toggles it, and the two reset
 * hooks forget the object when it goes away.
 */
#include "platform/widgets/SaveWarning.h"

#include "platform/store/Prefs.h"
#include "platform/widgets/Widgets.h"

namespace ts {

SaveWarning& SaveWarning::Get() {
  static SaveWarning* s = [] {
    auto* w = new SaveWarning();
    World::Get().AddSystem(w);
    return w;
  }();
  return *s;
}

void SaveWarning::EndFrame() {
  bool failing = Prefs::SavingFails();
  // With lastRetry_ at 0, the first retry comes no earlier than frame 120.
  if (failing && Time::frameCount - lastRetry_ >= kRetryFrames) {
    lastRetry_ = Time::frameCount;
    failing = !Prefs::Current().RetryUnsaved();
  }
  // A missing banner also counts as a change, so one that was destroyed is rebuilt. While nothing
  // changes Show is not called, and the message keeps its first reason.
  if (failing != shown_ || (failing && !banner_)) Show(failing);
}

void SaveWarning::Show(bool on) {
  shown_ = on;
  if (!on) {
    if (banner_) banner_->SetActive(false);
    return;
  }
  if (!banner_) {
    banner_ = World::Get().CreateObject(kObjectName);
    World::Get().DontDestroyOnLoad(banner_);
    auto* canvas = banner_->AddComponent<Canvas>();
    canvas->sortOrder = 10000;  // over pop-ups and pause screens
    GameObject* strip = World::Get().CreateObject("Strip", banner_);
    auto* img = strip->AddComponent<Image>();
    img->anchorMin = {0, 1};
    img->anchorMax = {1, 1};
    img->pivot = {0.5f, 1};
    img->size = {0, 64};
    img->color = {0.55f, 0.08f, 0.06f, 0.92f};
    img->raycastTarget = false;  // the game under it stays playable
    GameObject* label = World::Get().CreateObject("Message", strip);
    auto* text = label->AddComponent<Text>();
    text->anchorMin = {0, 0};
    text->anchorMax = {1, 1};
    text->size = {-40, 0};
    text->fontSize = 26;
    text->color = {1, 1, 1, 1};
  }
  banner_->SetActive(true);
  if (GameObject* label = banner_->FindChild("Strip/Message")) {
    if (auto* text = label->GetComponent<Text>()) {
      std::string why = Prefs::SavingProblem();
      text->text = "Progress is not being saved" + (why.empty() ? std::string() : ": " + why);
    }
  }
}

// banner_ is a plain pointer and would dangle if it were not cleared here.
void SaveWarning::ObjectDestroyed(GameObject& o) {
  if (&o == banner_) {
    banner_ = nullptr;
    shown_ = false;
  }
}

void SaveWarning::WorldReset() {
  banner_ = nullptr;
  shown_ = false;
  lastRetry_ = 0;
}

}  // namespace ts
