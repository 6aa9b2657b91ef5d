/*
 * Implements the UI: bindings that call component methods by name, layout from anchors to pixels,
 * the controls, and the routing of touches and the back key. LayoutOf gives each widget its screen
 * rectangle, and CollectDrawOrder lists widgets back to front; hit tests walk that list in
 * reverse. UiSystem::PreUpdate ties a finger to the control it pressed and calls Press, Release,
 * Click or SetValue on it, and these fire their bindings through FireBindings.
 */
#include "platform/widgets/Widgets.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/ReflectionBuilder.h"
#include "platform/engine/SmallSort.h"
#include "platform/render/TextMetrics.h"
#include "platform/scene/PathCodec.h"

namespace ts {

// ---------------------------------------------------------------- bindings

void FieldTraits<Binding>::Get(const Binding& b, RefCodec& c, json& out) {
  out = {{"target", c.EncodeComponent(b.target.get())}, {"method", b.method}};
  // A null argument is left out, and Set reads a missing "arg" back as null.
  if (!b.arg.isNull()) out["arg"] = *b.arg;
}

// The binding is written only after every check has passed, so a failed Set leaves it as it was.
bool FieldTraits<Binding>::Set(Binding& b, const json& j, RefCodec& c, std::string& err) {
  if (!j.is_object() || !j.contains("target") || !j.contains("method") || !j["method"].is_string()) {
    err = "expected a binding { \"target\": \"/Object:Class\", \"method\": \"Name\" }";
    return false;
  }
  for (auto& [k, v] : j.items())
    if (k != "target" && k != "method" && k != "arg") {
      err = "unknown binding key \"" + k + "\"";
      return false;
    }
  // A null target is allowed, so only err tells a failed lookup from an empty one; it must be
  // clear beforehand.
  err.clear();
  Component* t = c.DecodeComponent(j["target"], Component::StaticClass(), err);
  if (!err.empty()) return false;
  std::string method = j["method"].get<std::string>();
  if (t && !t->classInfo().FindMethod(method)) {
    err = t->classInfo().name + " has no bindable operation \"" + method + "\"";
    return false;
  }
  b.target = t;
  b.method = method;
  b.arg = j.contains("arg") ? j["arg"] : json();
  return true;
}

// A binding's own argument wins. Otherwise a method with one parameter gets the source's name if
// it takes a string, or else the event's value: a slider moved to 0.5 passes 0.5. Any other method
// is called without arguments. A missing target is logged and the remaining bindings still fire.
void FireBindings(const std::vector<Binding>& bindings, const GameObject& source, const json& value) {
  for (const Binding& b : bindings) {
    Component* t = b.target.get();
    if (!t) {
      LogWarning("ui", source.Path() + ": a binding's target is gone (" + b.method + ")");
      continue;
    }
    const MethodInfo* m = t->classInfo().FindMethod(b.method);
    if (!m) continue;
    std::vector<json> args;
    if (!b.arg.isNull()) {
      args.push_back(*b.arg);
    } else if (m->paramTypes.size() == 1) {
      const std::string& p = m->paramTypes[0];
      if (p == "string") args.push_back(source.name);
      else if (!value.is_null()) args.push_back(value);
    }
    PathCodec codec;
    std::string err;
    // Starts true so that an invoke which never gets as far as assigning it is not reported here
    // with an empty error.
    bool ok = true;
    World::Get().Guard(t, b.method.c_str(), [&] { ok = m->invoke(t, args, codec, err); });
    if (!ok) LogError("ui", source.Path() + ": " + t->classInfo().name + "." + b.method + ": " + err);
  }
}

// ---------------------------------------------------------------- layout

TS_REFLECT(Canvas) {
  c.Field("referenceResolution", &Canvas::referenceResolution);
  c.Field("match", &Canvas::match);
  c.Field("expand", &Canvas::expand);
  c.Field("sortOrder", &Canvas::sortOrder);
}

// Mixes the two ratios on a log scale, so doubling and halving cancel out. A 1000 x 1000 reference
// on a 2000 x 500 screen gives 2 and 0.5; match 0.5 yields 1, while expand takes 0.5.
float Canvas::ScaleFactor() const {
  float sw = static_cast<float>(Screen::width) / std::max(1.0f, referenceResolution.x);
  float sh = static_cast<float>(Screen::height) / std::max(1.0f, referenceResolution.y);
  if (expand) return std::min(sw, sh);
  return std::exp(std::log(sw) * (1 - match) + std::log(sh) * match);
}

TS_REFLECT_ABSTRACT(Widget) {
  c.Field("anchorMin", &Widget::anchorMin);
  c.Field("anchorMax", &Widget::anchorMax);
  c.Field("pivot", &Widget::pivot);
  c.Field("size", &Widget::size);
  c.Field("raycastTarget", &Widget::raycastTarget);
  c.Field("alpha", &Widget::alpha);
}

namespace {
struct Layout {
  ScreenRect rect;
  Vec2 scale;  // canvas units to pixels, including ancestors' scale
};

// Climbs to the nearest canvas, or to the root, which stands for the whole screen, and works back
// down. An object without a widget passes its parent's layout on unchanged, so its own position
// and scale have no effect on what lies below it.
Layout LayoutOf(const GameObject* o) {
  if (!o) return {{0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)}, {1, 1}};
  if (auto* cv = o->GetComponent<Canvas>()) {
    float k = cv->ScaleFactor();
    return {{0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)}, {k, k}};
  }
  Layout p = LayoutOf(o->parent());
  const Widget* w = o->GetComponent<Widget>();
  if (!w) return p;
  Vec2 aMin{p.rect.x + w->anchorMin.x * p.rect.w, p.rect.y + w->anchorMin.y * p.rect.h};
  Vec2 aMax{p.rect.x + w->anchorMax.x * p.rect.w, p.rect.y + w->anchorMax.y * p.rect.h};
  Vec2 k{p.scale.x * o->localScale.x, p.scale.y * o->localScale.y};
  Vec2 span = aMax - aMin;
  // Size adds to the anchor span. In a 1000 pixel parent at scale 2, anchors 0 to 1 with size -40
  // give 920 pixels; anchors at one point with size 100 give 200.
  Vec2 size{span.x * o->localScale.x + w->size.x * k.x, span.y * o->localScale.y + w->size.y * k.y};
  // The position uses the parent's scale, not the object's own, so scaling a widget grows it
  // around its pivot without shifting it.
  Vec2 pivotPos{aMin.x + span.x * w->pivot.x + o->localPosition.x * p.scale.x,
                aMin.y + span.y * w->pivot.y + o->localPosition.y * p.scale.y};
  return {{pivotPos.x - size.x * w->pivot.x, pivotPos.y - size.y * w->pivot.y, size.x, size.y}, k};
}
}  // namespace

ScreenRect Widget::ScreenRectPx() const { return LayoutOf(owner()).rect; }

Canvas* Widget::canvas() const {
  for (GameObject* o = owner(); o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

// Alpha multiplies up the tree: 0.5 inside a parent of 0.5 draws at 0.25.
float Widget::EffectiveAlpha() const {
  float a = 1;
  for (GameObject* o = owner(); o; o = o->parent())
    if (auto* w = o->GetComponent<Widget>()) a *= w->alpha;
  return a;
}

TS_REFLECT(Image) {
  c.Field("color", &Image::color);
  c.Field("sprite", &Image::sprite);
  c.Field("fillAmount", &Image::fillAmount);
  c.Field("fillMethod", &Image::fillMethod);
  c.Field("cornerRadius", &Image::cornerRadius);
}

TS_REFLECT(Text) {
  c.Field("text", &Text::text);
  c.Field("fontSize", &Text::fontSize);
  c.Field("color", &Text::color);
  c.Field("alignment", &Text::alignment);
  c.Field("shadow", &Text::shadow);
  c.Field("fit", &Text::fit);
}

// Lays the text out in canvas units and keeps the result until the text, its size or its box
// changes. The returned reference points at that cache, so the next call may change what it holds.
const Text::Layout& Text::Laid() const {
  const Canvas* cv = canvas();
  const float k = cv ? std::max(1e-6f, cv->ScaleFactor()) : 1.0f;
  const ScreenRect r = ScreenRectPx();
  const float boxW = r.w / k, boxH = r.h / k, size = fontSize * gameObject().localScale.y;
  if (laidFor_ == text && laidSize_ == size && laidBoxW_ == boxW && laidBoxH_ == boxH) return laid_;
  laidFor_ = text;
  laidSize_ = size;
  laidBoxW_ = boxW;
  laidBoxH_ = boxH;
  // Each try overwrites laid_, so the last size tried is the one returned.
  auto layOut = [&](float s) {
    laid_.fontSize = s;
    if (fit) {
      laid_.lineCount = render::WrapUiTextInto(text, s, boxW, laid_.lines);
    } else {
      laid_.lines = text;
      laid_.lineCount = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }
    laid_.width = render::MeasureUiText(laid_.lines, s);
    // Cap height of the first line, then a line skip for each further one.
    laid_.height = s * 0.75f + render::UiLineSkip(s) * static_cast<float>(laid_.lineCount - 1);
  };
  layOut(size);
  // Shrinks by 8 percent a step until the text fits within half a unit, but not below half size:
  // 40 goes to 36.8, then about 33.9, and stops at 20 even if it still overflows.
  for (float s = size; fit && s > size * 0.5f && (laid_.width > boxW + 0.5f || laid_.height > boxH + 0.5f);) {
    s = std::max(size * 0.5f, s * 0.92f);
    layOut(s);
  }
  return laid_;
}

TS_REFLECT(PanelFit) {
  c.Field("label", &PanelFit::label);
  c.Field("maxWidth", &PanelFit::maxWidth);
  c.Field("padding", &PanelFit::padding);
}

// Sizes the panel to its label and returns the new height, or 0 if either is missing. With
// maxWidth 300 and padding 20, text 180 wide makes a panel of 220; text 500 wide is wrapped at 260
// and the panel is 300.
float PanelFit::Fit() {
  auto* panel = GetComponent<Widget>();
  Text* t = label.get();
  if (!panel || !t) return 0;
  const float size = t->fontSize * t->gameObject().localScale.y;
  const float inner = std::max(1.0f, maxWidth - padding.x * 2);
  const float natural = render::MeasureUiText(t->text, size);
  const float w = std::min(natural, inner);
  const int lines = natural > inner ? static_cast<int>(render::WrapUiText(t->text, size, inner).size()) : 1;
  const float h = size * 0.9f + render::UiLineSkip(size) * static_cast<float>(lines - 1);
  // Only the panel's own anchors matter: a prompt panel is anchored at a point.
  panel->size = {w + padding.x * 2, h + padding.y * 2};
  t->fit = true;
  // Two units wider than measured, which gives the wrapping in Text::Laid some slack.
  t->size = {w + 2, h};
  t->anchorMin = panel->anchorMin;
  t->anchorMax = panel->anchorMax;
  t->pivot = panel->pivot;
  // A label beside the panel shares its anchors and pivot, so copying the position lines them up.
  // A label elsewhere in the tree is not moved.
  if (&t->gameObject() != &gameObject() && t->gameObject().parent() == gameObject().parent())
    t->gameObject().localPosition = gameObject().localPosition;
  return panel->size.y;
}

TS_REFLECT(PromptColumn) {
  c.Field("prompts", &PromptColumn::prompts);
  c.Field("top", &PromptColumn::top);
  c.Field("gap", &PromptColumn::gap);
}

void PromptColumn::LateUpdate() {
  ++frame_;
  // When the list changes length all places are forgotten, and the prompts showing now are ordered
  // afresh by index.
  if (shownAt_.size() != prompts.size()) shownAt_.assign(prompts.size(), -1);
  // Oldest shown first; a prompt keeps its place until it is hidden.
  for (size_t i = 0; i < prompts.size(); ++i) {
    GameObject* o = prompts[i].get();
    const bool shown = o && o->activeInHierarchy();
    // The key sorts by frame first and list index second: index 2 shown in frame 7 gets 7002,
    // ahead of index 0 in frame 8 with 8000. This holds for fewer than 1000 prompts.
    if (!shown) shownAt_[i] = -1;
    else if (shownAt_[i] < 0) shownAt_[i] = frame_ * 1000 + static_cast<long>(i);
  }
  float y = top;
  long after = -1;
  // Each round picks the smallest key above the last one used. Hidden prompts hold -1 and are
  // never picked, since after starts at -1.
  for (;;) {
    size_t next = prompts.size();
    for (size_t i = 0; i < prompts.size(); ++i)
      if (shownAt_[i] > after && (next == prompts.size() || shownAt_[i] < shownAt_[next])) next = i;
    if (next == prompts.size()) break;
    after = shownAt_[next];
    GameObject* o = prompts[next].get();
    PanelFit* fit = o->GetComponent<PanelFit>();
    if (!fit) fit = o->GetComponentInChildren<PanelFit>();
    // A prompt without a PanelFit is left where it is and takes no room in the column.
    if (!fit) continue;
    const float h = fit->Fit();
    // Widgets place themselves from their own position, so the panel (and with
    // it the label) moves rather than the entry holding them.
    fit->gameObject().localPosition.y = y - h * 0.5f;
    // Fitting again carries a label beside the panel along to the new position.
    fit->Fit();
    // From top 0, a panel 60 high with gap 10 is centred at -30 and the next one starts at -70.
    y -= h + gap;
  }
}

// ---------------------------------------------------------------- controls

TS_REFLECT(Button) {
  c.Field("interactable", &Button::interactable);
  c.Field("onClick", &Button::onClick);
  c.Field("onPress", &Button::onPress);
  c.Field("onRelease", &Button::onRelease);
}

void Button::Press() {
  if (!interactable) return;
  pressed_ = true;
  FireBindings(onPress, gameObject(), json());
}

// Only a press that was accepted gets its release, and it gets it even if the button was switched
// off in between or the finger slid away.
void Button::Release(bool) {
  if (!pressed_) return;
  pressed_ = false;
  FireBindings(onRelease, gameObject(), json());
}

// Checked again because a press or release binding may have just disabled the button.
void Button::Click() {
  if (!interactable) return;
  FireBindings(onClick, gameObject(), json());
}

TS_REFLECT(Slider) {
  c.Field("value", &Slider::value);
  c.Field("direction", &Slider::direction);
  c.Field("interactable", &Slider::interactable);
  c.Field("trackColor", &Slider::trackColor);
  c.Field("fillColor", &Slider::fillColor);
  c.Field("handleColor", &Slider::handleColor);
  c.Field("onValueChanged", &Slider::onValueChanged);
  c.Method("SetValue", &Slider::SetValue);
}

void Slider::SetValue(float v) {
  v = Clamp01(v);
  // An unchanged value fires nothing, so a binding that sets the same value again does not loop.
  if (v == value) return;
  value = v;
  FireBindings(onValueChanged, gameObject(), value);
}

// Maps a pixel position to 0..1 along the slider, with y growing upwards. For a track from x =
// 100, 200 wide, a touch at 150 gives 0.25, or 0.75 from right to left. The floor of 1 avoids
// dividing by an empty track.
float Slider::ValueAt(Vec2 p) const {
  ScreenRect r = ScreenRectPx();
  float t = 0;
  switch (direction) {
    case SliderDirection::LeftToRight: t = (p.x - r.x) / std::max(1.0f, r.w); break;
    case SliderDirection::RightToLeft: t = 1 - (p.x - r.x) / std::max(1.0f, r.w); break;
    case SliderDirection::BottomToTop: t = (p.y - r.y) / std::max(1.0f, r.h); break;
    case SliderDirection::TopToBottom: t = 1 - (p.y - r.y) / std::max(1.0f, r.h); break;
  }
  return Clamp01(t);
}

TS_REFLECT(Toggle) {
  c.Field("isOn", &Toggle::isOn);
  c.Field("interactable", &Toggle::interactable);
  c.Field("graphic", &Toggle::graphic);
  c.Field("onValueChanged", &Toggle::onValueChanged);
  c.Method("SetIsOn", &Toggle::SetIsOn);
}

// Brings the graphic in line with the loaded state without firing onValueChanged.
void Toggle::Awake() {
  if (graphic) graphic->SetActive(isOn);
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn) return;
  // The new state and the graphic are in place before the bindings run, so they see the toggle as
  // it now is.
  isOn = on;
  if (graphic) graphic->SetActive(isOn);
  FireBindings(onValueChanged, gameObject(), isOn);
}

// ---------------------------------------------------------------- input routing

UiSystem& UiSystem::Get() {
  static UiSystem* s = [] {
    auto* u = new UiSystem();
    World::Get().AddSystem(u);
    return u;
  }();
  return *s;
}

void UiSystem::WorldReset() { fingers_.clear(); }

// The result runs back to front: root canvases by sortOrder, and within each a parent before its
// children. Drawing and hit testing share it, so what is seen on top is also what is touched.
void UiSystem::CollectDrawOrder(std::vector<Widget*>& out) const {
  out.clear();
  // Reused every frame: the renderer asks for the draw order each frame.
  std::vector<const Canvas*>& canvases = canvasScratch_;
  canvases.clear();
  World::Get().ForEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    if (auto* c = o.GetComponent<Canvas>()) {
      // Nested canvases draw with their parent canvas.
      for (GameObject* p = o.parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return;
      canvases.push_back(c);
    }
  });
  SmallStableSort(canvases.begin(), canvases.end(), [](auto* a, auto* b) { return a->sortOrder < b->sortOrder; });
  for (auto* c : canvases) CollectWidgets(c->gameObject(), out);
}

// An inactive object hides its whole subtree, while a disabled widget drops out alone and its
// children are still collected.
void UiSystem::CollectWidgets(const GameObject& o, std::vector<Widget*>& out) {
  if (!o.activeInHierarchy() || o.pendingDestroy()) return;
  for (auto& c : o.components())
    if (auto* w = dynamic_cast<Widget*>(c.get()); w && w->enabled()) out.push_back(w);
  for (auto& ch : o.children()) CollectWidgets(*ch, out);
}

TS_REFLECT(ModalPanel) {
  c.Field("closes", &ModalPanel::closes);
  c.Field("onBack", &ModalPanel::onBack);
}

// A ModalPanel is found through a drawn widget on its own object, so one without any enabled
// widget does not take the key. If no panel is found, the key is left unconsumed.
void UiSystem::RouteBackKey() {
  // The pop-up drawn in front takes the key; whatever is behind never sees it.
  CollectDrawOrder(scratch_);
  for (auto it = scratch_.rbegin(); it != scratch_.rend(); ++it) {
    ModalPanel* m = (*it)->GetComponent<ModalPanel>();
    if (!m || !m->isActiveAndEnabled()) continue;
    Input::ConsumeKeyDown("escape");
    GameObject& o = m->gameObject();
    FireBindings(m->onBack, o, json());
    // The panel closes itself only when it has no onBack bindings; with bindings, closing is left
    // to them.
    if (m->closes && m->onBack.empty()) o.SetActive(false);
    // Leaving at once matters: the bindings may have refilled scratch_, which would upset this
    // walk.
    return;
  }
}

Widget* UiSystem::HitTest(Vec2 p) const {
  CollectDrawOrder(scratch_);
  for (auto it = scratch_.rbegin(); it != scratch_.rend(); ++it) {
    Widget* w = *it;
    if (w->raycastTarget && w->ScreenRectPx().Contains(p)) return w;
  }
  return nullptr;
}

// Climbs from the widget hit to the nearest control, so touching a label inside a button counts as
// the button. Without a control the hit widget itself is returned.
Widget* UiSystem::HandlerAt(Vec2 p) const {
  Widget* hit = HitTest(p);
  for (GameObject* o = hit ? hit->owner() : nullptr; o; o = o->parent()) {
    if (auto* b = o->GetComponent<Button>()) return b;
    if (auto* s = o->GetComponent<Slider>()) return s;
    if (auto* t = o->GetComponent<Toggle>()) return t;
  }
  return hit;
}

// The control under the finger at press time keeps that finger until release, wherever it moves.
// PreUpdate handles press, move and release in turn for each touch, so a touch that begins and
// ends within one frame passes through both ends here.
void UiSystem::PreUpdate() {
  if (Input::backPressed()) RouteBackKey();
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch& t = Input::GetTouch(i);
    FingerState* fs = nullptr;
    for (auto& f : fingers_)
      if (f.finger == t.fingerId) fs = &f;
    // A press and release inside one frame still presses first, so it clicks.
    if (t.phase == TouchPhase::Began || (t.began && !fs)) {
      // Uses where the finger went down, since it may have moved by now.
      const Vec2 down = t.downPosition;
      fingers_.push_back({t.fingerId, HandlerAt(down), nullptr});
      fs = &fingers_.back();
      if (auto* b = dynamic_cast<Button*>(fs->widget.get())) b->Press();
      else if (auto* s = dynamic_cast<Slider*>(fs->widget.get()); s && s->interactable)
        s->SetValue(s->ValueAt(t.position));
      // The scene is asked only when no widget was hit, so the UI shields what lies behind it.
      if (!HitTest(down) && worldPicker) fs->picked = worldPicker(down);
    } else if (fs && t.phase == TouchPhase::Moved) {
      if (auto* s = dynamic_cast<Slider*>(fs->widget.get()); s && s->interactable) s->SetValue(s->ValueAt(t.position));
    }
    if (fs && (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)) {
      bool ended = t.phase == TouchPhase::Ended;
      Widget* w = fs->widget.get();
      // A click needs the release to land on the same control; a cancelled touch never counts.
      bool over = ended && w && HandlerAt(t.position) == w;
      if (auto* b = dynamic_cast<Button*>(w)) {
        b->Release(over);
        // The release bindings have just run and may have hidden the button, so it is checked
        // before the click.
        if (over && b->isActiveAndEnabled()) b->Click();
      } else if (auto* tg = dynamic_cast<Toggle*>(w); tg && over && tg->interactable) {
        tg->SetIsOn(!tg->isOn);
      }
      GameObject* picked = fs->picked.get();
      // A tap on a scene object needs the same object under the finger at both press and release.
      if (picked && ended && worldPicker && worldPicker(t.position) == picked) {
        // Indexed with the size read each time, because OnTap may add components to the object.
        for (size_t k = 0; k < picked->components().size(); ++k) {
          Component* c = picked->components()[k].get();
          if (c->isActiveAndEnabled()) World::Get().Guard(c, "OnTap", [&] { c->OnTap(); });
        }
      }
      fs->finger = -1000000;  // retired below
    }
  }
  fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](auto& f) { return f.finger == -1000000; }),
                 fingers_.end());
}

}  // namespace ts
