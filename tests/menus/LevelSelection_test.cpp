/*
 * Checks the level page: which of the sixteen buttons look open for a stored count, which taps
 * start a level, and how the page copes with faulty scene data. Tests set the count in preferences
 * first, then Open loads the scene, and results are read from sprites, scene names and the shared
 * GameEnums fields. A level counts as open when its number is at least 1 and no higher than the
 * count. Accepted taps go through the Loading scene, so those tests wait 4.2 seconds for the
 * target.
 */
#include <gtest/gtest.h>

#include "menus/MenuTestSupport.h"

namespace ts::test {
namespace {

class LevelSelectionTest : public MenuTest {
 protected:
  void Open() {
    BootProfile();
    LoadScene("LevelSelection");
    Frames(1);
  }
  // Faces and numbers as the player sees them: 'o' open with its number, 'x' locked without.
  std::string Faces() {
    // A button whose face and number disagree gives a question mark, which matches no expected
    // string, so half-updated buttons fail too.
    std::string s;
    for (int n = 1; n <= 16; ++n) {
      GameObject* b = At("/Canvas/Levels/Level" + std::to_string(n));
      bool open = b->GetComponent<Image>()->sprite == "level_open";
      bool number = b->GetChild(0)->GetComponent<Text>()->enabled();
      s += open && number ? 'o' : !open && !number ? 'x' : '?';
    }
    return s;
  }
  LevelSelection* Levels() { return LevelSelection::instance.get(); }
};

TEST_F(LevelSelectionTest, FreshInstallCreatesTheCountAndOpensOnlyLevelOne) {
  Open();
  // A missing count is created as 1. A stored 0 is different: it stays 0 and locks level 1 as
  // well.
  EXPECT_EQ(Prefs::GetInt("UnloackedLevelsCount"), 1);
  EXPECT_EQ(Faces(), "oxxxxxxxxxxxxxxx");
  ASSERT_TRUE(Levels());
  EXPECT_EQ(TextAt("/Canvas/Levels/Level1/Number"), "1");
}

TEST_F(LevelSelectionTest, FacesFollowTheStoredCount) {
  struct Case {
    int count;
    const char* faces;
  };
  // Counts outside 0 to 16 are drawn as if they were the nearest end but stay stored as they are.
  for (Case c : {Case{0, "xxxxxxxxxxxxxxxx"}, Case{-4, "xxxxxxxxxxxxxxxx"}, Case{5, "oooooxxxxxxxxxxx"},
                 Case{16, "oooooooooooooooo"}, Case{99, "oooooooooooooooo"}}) {
    SCOPED_TRACE(c.count);
    Prefs::SetInt("UnloackedLevelsCount", c.count);
    LevelSelection::instance.reset();
    Open();
    EXPECT_EQ(Faces(), c.faces);
    EXPECT_EQ(Prefs::GetInt("UnloackedLevelsCount"), c.count);  // only read, never rewritten
  }
}

TEST_F(LevelSelectionTest, LockedTapChangesNothing) {
  Open();
  // Marker values: a refused tap must leave both as they were.
  GameEnums::iCurrentLevel = 7;
  GameEnums::sSceneToBeLoaded = "Menu";
  Steps("click Level2\nclick Level16\nframes 2\n");
  EXPECT_EQ(World::Get().sceneName(), "LevelSelection");
  EXPECT_EQ(GameEnums::iCurrentLevel, 7);
  EXPECT_EQ(GameEnums::sSceneToBeLoaded, "Menu");
}

TEST_F(LevelSelectionTest, ZeroCountRefusesEveryTapIncludingLevelOne) {
  Prefs::SetInt("UnloackedLevelsCount", 0);
  Open();
  // Calls the handler directly, so the refusal has to come from its own check against the count,
  // not from the button.
  Levels()->OnLevelClick(1);
  Frames(1);
  EXPECT_EQ(World::Get().sceneName(), "LevelSelection");
}

TEST_F(LevelSelectionTest, HighestUnlockedLevelStartsThroughTheLoadingScreen) {
  Prefs::SetInt("UnloackedLevelsCount", 4);
  Open();
  Steps("click Level4\n");
  EXPECT_EQ(GameEnums::sSceneToBeLoaded, "Level4");
  EXPECT_EQ(GameEnums::iCurrentLevel, 4);
  EXPECT_EQ(World::Get().sceneName(), "Loading");
  Seconds(4.2);
  EXPECT_EQ(World::Get().sceneName(), "Level4");
}

TEST_F(LevelSelectionTest, SceneNamesHaveNoLeadingZeros) {
  Prefs::SetInt("UnloackedLevelsCount", 16);
  Open();
  Levels()->OnLevelClick(16);
  EXPECT_EQ(GameEnums::sSceneToBeLoaded, "Level16");
  EXPECT_EQ(GameEnums::iCurrentLevel, 16);
}

TEST_F(LevelSelectionTest, MiswiredLevelZeroIsRefusedWithAMessage) {
  Open();
  LogCapture logs;
  // With a count of 1, level 0 would pass a test for being no higher than the count, so it needs
  // its own lower limit.
  Levels()->OnLevelClick(0);
  Frames(1);
  EXPECT_EQ(World::Get().sceneName(), "LevelSelection");
  EXPECT_EQ(GameEnums::sSceneToBeLoaded, "Menu");
  EXPECT_TRUE(logs.Contains("no driving level 0"));
}

TEST_F(LevelSelectionTest, BackGoesToTheGarageThroughTheLoadingScreen) {
  Open();
  Steps("click BTN_BACK\n");
  EXPECT_EQ(GameEnums::sSceneToBeLoaded, "TrainSelection");
  EXPECT_EQ(World::Get().sceneName(), "Loading");
  Seconds(4.2);
  EXPECT_EQ(World::Get().sceneName(), "TrainSelection");
}

TEST_F(LevelSelectionTest, BrokenButtonsAreNamedAndTheRestStillDrawn) {
  BootProfile();
  // With a count of 2 the first button gets the open face and the third the locked one. The broken
  // second button still uses up number 2; if it were skipped in the counting, the third would
  // wrongly open.
  Prefs::SetInt("UnloackedLevelsCount", 2);
  LogCapture logs;
  LoadText(R"({"objects":[
    {"name":"LS","components":[{"type":"LevelSelection","_sprites":["open","shut"],
      "LevelButton":["/UI/One","/UI/Bare","/UI/Three"]}]},
    {"name":"UI","components":[{"type":"Canvas"}],"children":[
      {"name":"One","components":[{"type":"Image"}],"children":[{"name":"N","components":[{"type":"Text"}]}]},
      {"name":"Bare","components":[{"type":"Image"}]},
      {"name":"Three","components":[{"type":"Image"}],"children":[{"name":"N","components":[{"type":"Text"}]}]}]}]})");
  Frames(1);
  EXPECT_TRUE(logs.Contains("/UI/Bare: a level button needs an Image and a Text as its first child"));
  EXPECT_EQ(At("/UI/One")->GetComponent<Image>()->sprite, "open");
  EXPECT_EQ(At("/UI/Three")->GetComponent<Image>()->sprite, "shut");
  EXPECT_FALSE(At("/UI/Three/N")->GetComponent<Text>()->enabled());
}

TEST_F(LevelSelectionTest, MissingFacesAreReportedNotFollowed) {
  BootProfile();
  LogCapture logs;
  // One face where two are needed: reading the second would go past the end of the list, so the
  // page has to report it and stop.
  LoadText(R"({"objects":[{"name":"LS","components":[{"type":"LevelSelection","_sprites":["open"]}]}]})");
  Frames(1);
  EXPECT_TRUE(logs.Contains("needs the unlocked and the locked face, has 1"));
  EXPECT_EQ(World::Get().nullReferenceCount(), 0u);
}

}  // namespace
}  // namespace ts::test
