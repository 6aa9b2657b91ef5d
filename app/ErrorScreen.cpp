// A start-up failure in the window: the reason on a plain screen that stays
// until the player closes it, rather than a window that flashes and goes.
#include <chrono>
#include <thread>

#include "app/App.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/render/scene/SceneRenderer.h"
#include "platform/runner/Runner.h"
#include "platform/widgets/Widgets.h"

namespace trackside {

using namespace ts;

namespace {
// Breaks at spaces (or '/' in a long path) so no line runs past the panel.
std::string Wrap(const std::string& text, size_t width) {
  // With width 10, "/home/user/data" becomes "/home/" and "user/data": adding "user/" to the 6
  // characters held would make 11, so the line is written out first.
  std::string out, line;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = text.find_first_of(" /", i);
    // The break character stays on the end of its word, so a path keeps its slashes and a space
    // counts towards the width.
    std::string word = text.substr(i, j == std::string::npos ? std::string::npos : j - i + 1);
    i = j == std::string::npos ? text.size() : j + 1;
    if (line.size() + word.size() > width && !line.empty()) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out += line + "\n";
      line.clear();
    }
    // The line is empty by now: a word this long always overflows, so the test above has written
    // out whatever was held.
    while (word.size() > width) {  // one unbroken run longer than a line
      out += word.substr(0, width) + "\n";
      word.erase(0, width);
    }
    line += word;
  }
  return out + line;
}

// The text is anchored along the parent's top edge and y counts downwards, hence the minus sign.
// The callers' blocks must not overlap: the title ends at 90 + 60 = 150, the message runs from 190
// to 490 and the hint starts at 560.
Text* AddText(GameObject* parent, const char* name, const std::string& s, float size, float y, float h) {
  GameObject* o = World::Get().CreateObject(name, parent);
  auto* t = o->AddComponent<Text>();
  t->text = s;
  t->fontSize = size;
  t->anchorMin = {0, 1};
  t->anchorMax = {1, 1};
  t->pivot = {0.5f, 1};
  t->size = {-80, h};
  o->localPosition = {0, -y, 0};
  return t;
}
}  // namespace

// Runs its own small frame loop and returns only when the player closes the screen, with 2 as the
// exit code.
int ShowStartupError(render::Window& window, render::Renderer& renderer, const std::string& message) {
  World::Get().Reset();
  GameObject* root = World::Get().CreateObject("StartupError");
  root->AddComponent<Canvas>();
  GameObject* panel = World::Get().CreateObject("Panel", root);
  auto* img = panel->AddComponent<Image>();
  img->anchorMin = {0, 0};
  img->anchorMax = {1, 1};
  img->size = {0, 0};
  img->color = {0.10f, 0.11f, 0.14f, 1};
  AddText(panel, "Title", "Trackside cannot start", 44, 90, 60);
  AddText(panel, "Message", Wrap(message, 64), 26, 190, 300);
  AddText(panel, "Hint", "Press any key or click to close.", 24, 560, 40)->color = {0.7f, 0.75f, 0.8f, 1};

  SceneRenderer scene(renderer);
  render::WindowEvent ev;
  for (;;) {
    while (window.PollEvent(ev)) {
      using T = render::WindowEvent::Type;
      // Mouse and finger count on release, and key repeats are ignored so that a key still held
      // down from before does not dismiss the message unread.
      if (ev.type == T::Quit || ev.type == T::MouseUp || ev.type == T::FingerUp ||
          (ev.type == T::KeyDown && !ev.repeat)) {
        World::Get().Reset();
        return 2;
      }
    }
    // The size is read again on each pass, so the text follows a resized window.
    Screen::width = window.width();
    Screen::height = window.height();
    Runner::Frame(1.0f / 60);
    scene.Draw(Screen::width, Screen::height);
    window.Swap();
    // Keeps the loop from spinning when Swap does not wait for the display.
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
}

}  // namespace trackside
