/*
 * Checks the sound and graphics settings from three sides: the Settings getters and setters, the
 * raw "settings." keys in the preference store, and the panel in the menu. Values are written on
 * one side and read on another, so a setter that forgets the store or a panel that shows old
 * values is noticed. Settings::Reload takes the place of an app restart between writing and
 * reading. Quality is stored as a number, with 0 for Low and 2 for High.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "menus/MenuTestSupport.h"
#include "menus/SettingsPanel.h"

namespace ts::test {
namespace {

// MenuTest calls Settings::Reload before and after each test, so values set in one case do not
// reach the next.
class SettingsTest : public MenuTest {};

TEST_F(SettingsTest, DefaultsBeforeAnythingIsStored) {
  EXPECT_TRUE(Settings::SfxOn());
  EXPECT_FLOAT_EQ(Settings::SfxVolume(), 0.8f);
  EXPECT_FLOAT_EQ(Settings::EngineVolume(), 0.8f);
  EXPECT_EQ(Settings::Quality(), GraphicsQuality::Medium);
  EXPECT_FALSE(Prefs::HasKey("settings.sfx"));  // reading writes nothing
}

TEST_F(SettingsTest, ChangesAreStoredAndSurviveANewRun) {
  Settings::SetSfxOn(false);
  Settings::SetSfxVolume(0.25f);
  Settings::SetEngineVolume(2.0f);  // clamped
  Settings::SetQuality(GraphicsQuality::Low);
  // The fallback of -1 tells a stored 0 from a missing key, which a fallback of 0 would hide.
  EXPECT_EQ(Prefs::GetInt("settings.sfx", -1), 0);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("settings.sfxVolume"), 0.25f);
  // The limit is applied before storing: 2.0 went in, and the store holds 1.0.
  EXPECT_FLOAT_EQ(Prefs::GetFloat("settings.engineVolume"), 1.0f);
  EXPECT_EQ(Prefs::GetInt("settings.quality", -1), 0);
  Settings::Reload();  // a new app run reads the store
  EXPECT_FALSE(Settings::SfxOn());
  EXPECT_FLOAT_EQ(Settings::SfxVolume(), 0.25f);
  EXPECT_FLOAT_EQ(Settings::EngineVolume(), 1.0f);
  EXPECT_EQ(Settings::Quality(), GraphicsQuality::Low);
  // NaN compares false with both ends of a range, so it needs a rule of its own: the setter
  // ignores it and the old 0.25 stays.
  Settings::SetSfxVolume(std::nanf(""));
  EXPECT_FLOAT_EQ(Settings::SfxVolume(), 0.25f);
}

TEST_F(SettingsTest, DamagedStoredValuesFallBackToDefaults) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*store)();
    float sfx, engine;
    GraphicsQuality q;
  };
  Case cases[] = {
      {"volumes above one, quality 5",
       [] {
         // Unlike in the setter, a stored value out of range is not pulled to the nearest limit: 7
         // reads as the default 0.8, not as 1.0.
         Prefs::SetFloat("settings.sfxVolume", 7);
         Prefs::SetFloat("settings.engineVolume", 1.5f);
         Prefs::SetInt("settings.quality", 5);
       },
       0.8f, 0.8f, GraphicsQuality::Medium},
      {"negative volume, negative quality",
       [] {
         // Nothing is stored for the engine here, so its 0.8 is the default for a missing key.
         Prefs::SetFloat("settings.sfxVolume", -0.1f);
         Prefs::SetInt("settings.quality", -1);
       },
       0.8f, 0.8f, GraphicsQuality::Medium},
      {"texts where numbers belong",
       [] {
         Prefs::SetString("settings.sfxVolume", "loud");
         Prefs::SetString("settings.quality", "High");
       },
       0.8f, 0.8f, GraphicsQuality::Medium},
      {"whole numbers are volumes too",
       [] {
         // The integers 0 and 1 are valid volumes and read as 0.0 and 1.0.
         Prefs::SetInt("settings.sfxVolume", 0);
         Prefs::SetInt("settings.engineVolume", 1);
         Prefs::SetInt("settings.quality", 2);
       },
       0.0f, 1.0f, GraphicsQuality::High},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cases store different sets of keys, so leftovers of the previous one must go first.
    Prefs::DeleteAll();
    c.store();
    LogCapture logs;
    Settings::Reload();
    EXPECT_FLOAT_EQ(Settings::SfxVolume(), c.sfx);
    EXPECT_FLOAT_EQ(Settings::EngineVolume(), c.engine);
    EXPECT_EQ(Settings::Quality(), c.q);
  }
}

TEST_F(SettingsTest, ANewStoreIsReadWithoutBeingAsked) {
  Settings::SetQuality(GraphicsQuality::High);
  auto store = PrefsStore::OpenInMemory();
  store->SetInt("settings.quality", 0);
  // There is no Reload after this on purpose: the getter has to notice the exchanged store by
  // itself, or it would still answer High.
  Prefs::Install(std::move(store));
  EXPECT_EQ(Settings::Quality(), GraphicsQuality::Low);
}

TEST_F(SettingsTest, MenuPanelShowsAndStoresTheSettings) {
  // 0.3 differs from the default 0.8, so the slider check below proves that the panel read the
  // stored value.
  Settings::SetEngineVolume(0.3f);
  Prefs::SetInt("privacy", 1);
  BootProfile();
  LoadScene("Menu");
  Frames(1);
  Steps(
      "click Settings\n"
      "expect /Canvas/SettingsPanel.visible == true\n"
      "expect /Canvas/SettingsPanel/Card/EngineVolumeRow/EngineVolume.value == 0.3\n"
      "expect /Canvas/SettingsPanel/Card/SfxRow/SfxToggle.value == true\n"
      "toggle SfxToggle off\n"
      "slider SfxVolume 0.5\n"
      "click High\n"
      "click CloseSettings\n");
  EXPECT_FALSE(Settings::SfxOn());
  EXPECT_FLOAT_EQ(Settings::SfxVolume(), 0.5f);
  EXPECT_EQ(Settings::Quality(), GraphicsQuality::High);
  EXPECT_EQ(Prefs::GetInt("settings.quality"), 2);
  EXPECT_FALSE(Shown("/Canvas/SettingsPanel"));
  // Opening again shows what is stored, and showing it stores nothing new.
  Prefs::SetFloat("settings.sfxVolume", 0.9f);
  // The 0.9 was written past the setters, straight into the store, and must still appear when the
  // panel opens.
  Steps("click Settings\nexpect /Canvas/SettingsPanel/Card/SfxVolumeRow/SfxVolume.value == 0.9\n");
  auto* panel = World::Get().FindObjectOfType<SettingsPanel>();
  ASSERT_TRUE(panel);
  // High was clicked before the panel was closed, so its button carries the chosen colour after
  // reopening.
  EXPECT_EQ(At("/Canvas/SettingsPanel/Card/QualityRow/High")->GetComponent<Image>()->color, panel->chosenColor);
  EXPECT_EQ(At("/Canvas/SettingsPanel/Card/QualityRow/Low")->GetComponent<Image>()->color, panel->otherColor);
  // The engine slider was filled in twice but never moved, so the 0.3 from the start must be
  // untouched.
  EXPECT_FLOAT_EQ(Prefs::GetFloat("settings.engineVolume"), 0.3f);
}

}  // namespace
}  // namespace ts::test
