// Interface widgets on a canvas with a 1280x720 reference resolution.
//
// A widget's rectangle follows its anchors inside its parent's rectangle
// (fractions 0..1), its size in canvas units and its pivot; its position is
// the object's local position (x, y in canvas units from the anchor point),
// so moving the object (a tween, a script) moves the widget. Rotation is the
// object's z rotation, scale its local scale. Draw order is hierarchy order;
// hit testing walks it backwards, so a panel in front blocks what is behind.
// Screen positions are pixels from the bottom-left.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace ts {

struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

/// A call bound in the scene: { "target": "/Obj:Class", "method": "OnClick", "arg": "PauseBtn" }.
/// Without "arg", an operation taking one string gets the widget's object name
/// and one taking a bool or float gets the widget's value.
struct Binding {
  Ref<Component> target;
  std::string method;
  JsonBox arg;  // null: none
};
template <>
struct FieldTraits<Binding> {
  static constexpr const char* Name() { return "binding"; }
  static void Get(const Binding& b, RefCodec& c, json& out);
  static bool Set(Binding& b, const json& j, RefCodec& c, std::string& err);
};
/// Calls every binding; `value` is what the widget passes when no arg is set.
void FireBindings(const std::vector<Binding>& bindings, const GameObject& source, const json& value);

class Canvas : public Component {
  TS_COMPONENT(Canvas, Component)
 public:
  Vec2 referenceResolution{1280, 720};
  float match = 0.5f;  ///< 0 match width, 1 match height
  /// Scale by the smaller of the width and height ratios instead, so the whole
  /// reference resolution stays on screen at any aspect (`match` is then unused).
  bool expand = false;
  int sortOrder = 0;
  /// Canvas units to pixels for the current screen.
  float ScaleFactor() const;
};

class Widget : public Component {
  TS_COMPONENT(Widget, Component)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 size{100, 100};  ///< canvas units (added to the anchor span)
  bool raycastTarget = true;
  /// Screen rectangle in pixels, from the canvas down (ignores rotation).
  ScreenRect ScreenRectPx() const;
  Canvas* canvas() const;
  /// Alpha multiplier applied to the widget and its children (fade effects).
  float alpha = 1;
  float EffectiveAlpha() const;
};

enum class FillMethod { Horizontal, Vertical, Radial360 };
template <>
struct EnumNames<FillMethod> {
  static constexpr const char* names[] = {"Horizontal", "Vertical", "Radial360"};
};

/// A coloured or sprite rectangle; also a panel.
class Image : public Widget {
  TS_COMPONENT(Image, Widget)
 public:
  Color color{1, 1, 1, 1};
  std::string sprite;  ///< sprite name ("" = plain colour)
  float fillAmount = 1;
  FillMethod fillMethod = FillMethod::Horizontal;
  float cornerRadius = 0;
};

enum class TextAnchor { Left, Center, Right };
template <>
struct EnumNames<TextAnchor> {
  static constexpr const char* names[] = {"Left", "Center", "Right"};
};

class Text : public Widget {
  TS_COMPONENT(Text, Widget)
 public:
  Text() { raycastTarget = false; }
  std::string text;
  float fontSize = 32;  ///< canvas units
  Color color{1, 1, 1, 1};
  TextAnchor alignment = TextAnchor::Center;
  bool shadow = true;
  /// Keep the text inside its box: wrap at spaces to the box's width, then
  /// shrink the font (to half at most) while it is still too big.
  bool fit = false;

  /// The text as drawn: its lines, font size and extent, in canvas units.
  struct Layout {
    std::string lines;  ///< the text with the wrap's line breaks
    int lineCount = 1;
    float fontSize = 0;
    float width = 0, height = 0;
  };
  /// Worked out again only when the text, size or box changes.
  const Layout& Laid() const;

 private:
  mutable Layout laid_;
  mutable std::string laidFor_;
  mutable float laidSize_ = -1, laidBoxW_ = -1, laidBoxH_ = -1;
};

/// A panel that sizes itself around its label: the label's natural width up
/// to `maxWidth` (wrapping beyond it), plus `padding` on every side. The
/// label is moved onto the panel and given the same box less the padding.
class PanelFit : public Component {
  TS_COMPONENT(PanelFit, Component)
 public:
  Ref<Text> label;
  float maxWidth = 900;  ///< canvas units, padding included
  Vec2 padding{22, 10};
  void LateUpdate() override { Fit(); }
  /// Resizes now; returns the panel's height in canvas units.
  float Fit();
};

/// Stacks shown prompt panels in a column, the oldest on top, so two never
/// overlap. Each entry is an object holding a PanelFit (or carrying one); the
/// panel's local y is set, its x left as placed.
class PromptColumn : public Component {
  TS_COMPONENT(PromptColumn, Component)
 public:
  std::vector<Ref<GameObject>> prompts;
  float top = 220;  ///< canvas units above the canvas centre where the first panel's top sits
  float gap = 10;
  void LateUpdate() override;

 private:
  std::vector<long> shownAt_;  // frame each entry was first seen shown, -1 while hidden
  long frame_ = 0;
};

class Button : public Widget {
  TS_COMPONENT(Button, Widget)
 public:
  bool interactable = true;
  std::vector<Binding> onClick;
  std::vector<Binding> onPress;
  std::vector<Binding> onRelease;
  bool pressed() const { return pressed_; }
  /// Widget events, from the input system or directly.
  void Press();
  void Release(bool over);
  void Click();

 private:
  bool pressed_ = false;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
template <>
struct EnumNames<SliderDirection> {
  static constexpr const char* names[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
};

class Slider : public Widget {
  TS_COMPONENT(Slider, Widget)
 public:
  float value = 0;  ///< 0..1
  SliderDirection direction = SliderDirection::LeftToRight;
  bool interactable = true;
  Color trackColor{0.1f, 0.1f, 0.12f, 0.8f};
  Color fillColor{0.2f, 0.8f, 0.3f, 1};
  Color handleColor{1, 1, 1, 1};
  std::vector<Binding> onValueChanged;
  /// Sets the value (clamped) and tells the bindings when it changed.
  void SetValue(float v);
  /// The value under a screen point.
  float ValueAt(Vec2 screen) const;
};

class Toggle : public Widget {
  TS_COMPONENT(Toggle, Widget)
 public:
  bool isOn = false;
  bool interactable = true;
  Ref<GameObject> graphic;  ///< shown while on
  std::vector<Binding> onValueChanged;
  void SetIsOn(bool on);
  void Awake() override;
};

/// A pop-up that takes the back key while shown: the one drawn in front gets it
/// and nothing behind sees the key that frame. It calls `onBack`, or, with no
/// calls set, hides itself unless `closes` is off (a result screen that only
/// swallows the key).
class ModalPanel : public Component {
  TS_COMPONENT(ModalPanel, Component)
 public:
  bool closes = true;
  std::vector<Binding> onBack;
};

/// Routes fingers to widgets (and to tapped objects through the picker).
class UiSystem : public EngineSystem {
 public:
  static UiSystem& Get();
  int order() const override { return -10; }
  void PreUpdate() override;
  void WorldReset() override;
  /// The top widget under a screen point that takes touches (or nullptr).
  Widget* HitTest(Vec2 screen) const;
  /// The widget that would handle a touch at a point (the hit widget or the
  /// first button, slider or toggle above it).
  Widget* HandlerAt(Vec2 screen) const;
  /// Every widget in draw order (canvases by sort order, then hierarchy).
  void CollectDrawOrder(std::vector<Widget*>& out) const;
  // Appends the enabled widgets under `o`, parents before children.
  static void CollectWidgets(const GameObject& o, std::vector<Widget*>& out);
  /// Gives this frame's back key to the front-most shown ModalPanel, if any.
  void RouteBackKey();
  /// Finds the object under a screen point in the 3D view; set by the camera/physics bridge.
  std::function<GameObject*(Vec2 screen)> worldPicker;

 private:
  struct FingerState {
    int finger;
    Ref<Widget> widget;
    Ref<GameObject> picked;
  };
  std::vector<FingerState> fingers_;
  mutable std::vector<Widget*> scratch_;
  mutable std::vector<const Canvas*> canvasScratch_;
};

}  // namespace ts
