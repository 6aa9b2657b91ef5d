// The paper-train puzzle's pieces on small boards: the referee's decisions,
// the crash rules, the result screens' arithmetic, the puzzle page, and the
// engine pieces the board stands on (drawn rail lines, resources, analytics).
#include <gtest/gtest.h>

#include <string>

#include "core/GameManager.h"
#include "menus/MenuManager.h"
#include "minigame/InGameManager.h"
#include "minigame/MiniGameSelection.h"
#include "minigame/PaperTrainRules.h"
#include "minigame/PaperTrains.h"
#include "minigame/ResultScreens.h"
#include "minigame/Switches.h"
#include "platform/physics/Physics.h"
#include "platform/render/scene/RailLine.h"
#include "platform/scene/Resources.h"
#include "support/Fixtures.h"

namespace ts::test {
namespace {

// Puts the puzzle's static values back on both sides of each test and builds boards from pieces of
// JSON. Without the reset, a crash flag or a time scale of 8 left by one test would change the
// result of the next.
class PaperTrainTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    NewRun();
  }
  void TearDown() override {
    WorldTest::TearDown();
    NewRun();
  }
  // What a fresh app run starts from.
  static void NewRun() {
    LevelManagerPaperTrain::crashCount = 0;
    AddForce::Traincrash = false;
    AddForce::isGameOver = false;
    SwitchCollision::inStay = false;
    InGameManager::isGamePaused = false;
    // Speed-up and boost raise this value and a pause sets it to 0; left like that, the next board
    // would run too fast or stand still.
    Time::timeScale = 1;
  }
  // A board: the shared set-up plus `board` objects and `tracks`.
  void Board(int total, int level, const std::string& tracks, const std::string& board) {
    // Both `tracks` and `board` are lists of JSON objects joined by commas, and an empty text
    // gives an empty list. The two numbers override the referee's fields inside the prefab.
    LoadText(R"({"objects": [{"prefab": "GameManager"},
      {"prefab": "PaperBoard", "set": {"Referee:LevelManagerPaperTrain.total_train": )" +
             std::to_string(total) + R"(, "Referee:LevelManagerPaperTrain.current_level": )" + std::to_string(level) +
             R"(}}, {"name": "Tracks", "children": [)" + tracks + R"(]}, {"name": "Board", "children": [)" + board +
             "]}]}");
    // Lets the start code of the loaded pieces run before a test reads the referee or the screens.
    Frames(2);
  }
  // The rail is 84 long and starts at x -42, turned by 90 degrees, so its middle lies at x 0.
  static std::string Line(const std::string& name, float z) {
    return R"({"name": ")" + name + R"(", "position": [-42, 0, )" + std::to_string(z) +
           R"(], "rotation": [0, 90, 0], "components": [{"type": "RailCollider", "pieces": [{"straight": 84}], "drawTrack": false}, {"type": "RailLineRenderer"}]})";
  }
  // `at` is the distance along the named rail, and a yaw of 180 makes the train face back towards
  // the rail's start.
  static std::string Spawn(const std::string& rail, float at, float yaw) {
    return R"({"prefab": "PaperSpawn", "along": {"rail": ")" + rail + R"(", "at": )" + std::to_string(at) +
           R"(, "yaw": )" + std::to_string(yaw) +
           R"(}, "set": {".:AI_Spawn.is_smallTrain": true, ".:AI_Spawn.small_train_time": 30}})";
  }
  static int CountNamed(const std::string& name) {
    int n = 0;
    // Each match adds 1 and everything else 0. Hidden objects are left out, so templates and
    // finished effects do not count.
    World::Get().ForEachObject([&](GameObject& o) { n += o.name == name && o.activeInHierarchy(); });
    return n;
  }
  // Call Board first: the instance comes from the referee in the loaded scene.
  LevelManagerPaperTrain& Referee() { return *LevelManagerPaperTrain::instance; }
};

TEST_F(PaperTrainTest, HeadOnEnginesInOneStepFailOnceWithOneExplosion) {
  // The trains stand at 22 and 62 on the same rail, 40 apart and facing each other.
  Board(2, 2, Line("Line", 0), Spawn("Line", 22, 0) + "," + Spawn("Line", 62, 180));
  int explosions = 0;
  bool decidedAtCrash = false;
  // Goes frame by frame, 1200 at most, and stops in the very frame of the crash, so the values
  // read next have not been changed by later frames.
  for (int i = 0; i < 60 * 20 && !AddForce::Traincrash; ++i) Frames(1);
  ASSERT_TRUE(AddForce::Traincrash);
  decidedAtCrash = Referee()._isminigameover;
  explosions = CountNamed("Explosion");
  EXPECT_TRUE(decidedAtCrash);
  // Two engines take part in the crash, yet it must give one explosion and raise the stored count
  // once.
  EXPECT_EQ(explosions, 1);
  EXPECT_EQ(Prefs::GetInt("minigameCount"), 1);
  // Both engines were stopped where they met.
  Frames(60);
  EXPECT_EQ(CountNamed("Explosion"), 0) << "the burst lasts 0.8 s";
  EXPECT_EQ(Prefs::GetInt("minigameCount"), 1);
  // The fail screen comes later than the decision, so it is looked for only after 210 frames in
  // all.
  Frames(150);
  EXPECT_TRUE(InGameManager::instance->LevelFail->activeSelf());
  EXPECT_EQ(LevelManagerPaperTrain::crashCount, 1);
}

TEST_F(PaperTrainTest, CompletionWaitsForEveryTrainAndStillRunsAfterAFailure) {
  Board(3, 4, Line("Line", 0), "");
  LevelManagerPaperTrain& r = Referee();
  // With three trains on the board, one or two arrivals must not complete it, nor store a count.
  for (int arrived = 1; arrived <= 2; ++arrived) {
    r.Train_reached_count = arrived;
    r.CheckForLC();
    EXPECT_FALSE(InGameManager::instance->isLevelComplete) << arrived;
  }
  EXPECT_FALSE(Prefs::HasKey("minigameCount"));
  r.CheckForLF();
  EXPECT_TRUE(r._isminigameover);
  r.CheckForLF();  // a second crash report changes nothing
  EXPECT_EQ(Prefs::GetInt("minigameCount"), 1);
  // The failure above does not block completion: with the third arrival the level still completes,
  // and the count goes from 1 to 2.
  r.Train_reached_count = 3;
  r.CheckForLC();
  EXPECT_TRUE(InGameManager::instance->isLevelComplete);
  EXPECT_TRUE(InGameManager::instance->LevelComplete->activeSelf());
  EXPECT_EQ(Prefs::GetInt("minigameCount"), 2);
  ASSERT_EQ(Analytics::Sent().size(), 1u);
  // The event name is "2dlevel" followed by the board's level, here 4.
  EXPECT_EQ(Analytics::Sent()[0], "2dlevel4");
}

TEST_F(PaperTrainTest, ChangeSpeedDoublesWithoutLimit) {
  Board(1, 2, Line("Line", 0), "");
  // Each call doubles the current scale, so from 1 it goes to 2, 4 and 8.
  for (float want : {2.0f, 4.0f, 8.0f}) {
    Referee().ChangeSpeed();
    EXPECT_FLOAT_EQ(Time::timeScale, want);
  }
}

TEST_F(PaperTrainTest, LevelTwentyCountsItsOwnCrashesAndRewardsTheTenth) {
  Board(1, 20, Line("Line", 0), "");
  // With nine crashes stored, the next one is the tenth: the achievement is set and the score goes
  // from 5 to 205.
  Prefs::SetInt("CRASH_LEVEL20", 9);
  Prefs::SetInt("TotalScore", 5);
  Referee().Delay();
  EXPECT_EQ(Prefs::GetInt("CRASH_LEVEL20"), 10);
  EXPECT_EQ(Prefs::GetInt("ACHV_8"), 1);
  EXPECT_EQ(Prefs::GetInt("TotalScore"), 205);
  // The eleventh crash is counted but pays nothing, so the score stays at 205.
  Referee().Delay();
  EXPECT_EQ(Prefs::GetInt("CRASH_LEVEL20"), 11);
  EXPECT_EQ(Prefs::GetInt("TotalScore"), 205);
}

TEST_F(PaperTrainTest, StarsByTimeAgainstTheThreeStarTime) {
  struct Case {
    float t, L;
    int stars;
  };
  // A time on a limit gets the lower rating. With a three-star time of 30, 29.9 earns three stars,
  // 30 to just under 35 earns two, and 35 or more earns one.
  for (Case c :
       {Case{29.9f, 30, 3}, Case{30, 30, 2}, Case{34.99f, 30, 2}, Case{35, 30, 1}, Case{90, 30, 1}, Case{0, 30, 3}}) {
    SCOPED_TRACE(std::to_string(c.t));
    EXPECT_EQ(LevelCompleteScript::Stars(c.t, c.L), c.stars);
  }
}

TEST_F(PaperTrainTest, CompleteScreenStoresStarsEvenWhenWorseAndShowsThem) {
  Board(5, 3, Line("Line", 0), "");
  auto* lc = InGameManager::instance->LevelComplete->GetComponent<LevelCompleteScript>();
  ASSERT_TRUE(lc);
  // Entries count from zero while levels count from one, so level 3 uses the 30 at index 2.
  lc->LevelTime = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
  struct Case {
    float t;
    int stars;
  };
  for (Case c : {Case{29, 3}, Case{30, 2}, Case{35, 1}}) {
    SCOPED_TRACE(c.t);
    InGameManager::instance->timecount = c.t;
    // Start is called by hand to run the screen's arithmetic again for each time on the same
    // board.
    lc->Start();
    // The times get worse from case to case, and the stored value must follow down from 3 to 2 to
    // 1, not keep the best.
    EXPECT_EQ(Prefs::GetInt("LevelStars3"), c.stars);
    const GameObject* card = InGameManager::instance->LevelComplete->GetChild(0);
    int shown = 0;
    for (const char* star : {"Star1", "Star2", "Star3"}) shown += card->FindChild(star)->activeSelf();
    EXPECT_EQ(shown, c.stars);
  }
}

TEST_F(PaperTrainTest, TimerTextIsMinutesAndSeconds) {
  struct Case {
    float s;
    const char* text;
  };
  // Fractions are dropped, so 9.99 shows 9 seconds, and 75.4 is one minute and 15. Whole hours are
  // dropped too: 3600 starts again at "00:00", which is also the text for a negative time.
  for (Case c : {Case{0, "00:00"}, Case{9.99f, "00:09"}, Case{75.4f, "01:15"}, Case{3599, "59:59"}, Case{3600, "00:00"},
                 Case{-3, "00:00"}}) {
    EXPECT_EQ(InGameManager::FormatTime(c.s), c.text) << c.s;
  }
}

TEST_F(PaperTrainTest, PausingABoardWithoutTutorialTouchesNoPictures) {
  Board(1, 2, Line("Line", 0), "");
  // This board has no tutorial pictures. Reaching for one would raise the world's count of null
  // references, so that count must be the same after pause and resume.
  const size_t before = World::Get().nullReferenceCount();
  InGameManager::instance->OnButtonClick("Pause");
  Frames(2);
  EXPECT_TRUE(InGameManager::isGamePaused);
  // Resume belongs to the pause screen's own script, while Pause is a button of the board.
  InGameManager::instance->Pause->GetComponent<PauseScreenScript>()->OnButtonClick("Resume");
  Frames(2);
  EXPECT_FALSE(InGameManager::isGamePaused);
  EXPECT_EQ(World::Get().nullReferenceCount(), before);
}

TEST_F(PaperTrainTest, BoostLiftedWhilePausedKeepsTheBoardPaused) {
  Board(1, 2, Line("Line", 0), "");
  InGameManager& hud = *InGameManager::instance;
  hud.OnButtonClick("BoostPressed");
  EXPECT_FLOAT_EQ(Time::timeScale, 1.5f);
  hud.OnButtonClick("Pause");
  // Releasing the boost normally ends the faster time, but under a pause it must leave the scale
  // at 0, or the trains would move behind the pause screen.
  hud.OnButtonClick("BoostReleased");
  EXPECT_FLOAT_EQ(Time::timeScale, 0);
  hud.OnButtonClick("boostpressed");  // names are exact
  // Only the exact "BoostPressed" is counted, so the lower-case name leaves the count at 1.
  EXPECT_EQ(Prefs::GetInt("BOOST_USED"), 1);
}

TEST_F(PaperTrainTest, ANewBoardStartsUnlockedAndUncrashed) {
  // Both flags are set as if the last board had ended in a crash; only the scene load can clear
  // them here, since NewRun is not called.
  SwitchCollision::inStay = true;
  AddForce::Traincrash = true;
  LoadScene("Level3_PaperTrain");
  Frames(2);
  EXPECT_FALSE(SwitchCollision::inStay);
  EXPECT_FALSE(AddForce::Traincrash);
  EXPECT_GT(InGameManager::instance->timecount, 0);
}

TEST_F(PaperTrainTest, PuzzlePageOpensTotalOpenPlusOneBoards) {
  struct Case {
    int totalOpen;
    int open;
  };
  // The number of open boards is TotalOpen plus one, capped at the ten that exist: 4 opens 5, and
  // 30 opens 10.
  for (Case c : {Case{0, 1}, Case{4, 5}, Case{9, 10}, Case{30, 10}}) {
    SCOPED_TRACE(c.totalOpen);
    Prefs::SetInt("TotalOpen", c.totalOpen);
    MenuManager::isMiniGame = true;
    LoadScene("TrainSelection");
    Frames(2);
    int open = 0;
    for (int n = 1; n <= 10; ++n) {
      GameObject* b = World::Get().FindByPath("/Canvas/LevelPage/Grid/Level" + std::to_string(n));
      ASSERT_TRUE(b);
      // Picture, visible number and clickability are compared button by button, so one that looks
      // open but cannot be pressed fails even when the total is right.
      const bool looksOpen = b->GetComponent<Image>()->sprite == "level_open";
      EXPECT_EQ(looksOpen, b->GetChild(0)->activeSelf()) << n;
      EXPECT_EQ(looksOpen, b->GetComponent<Button>()->interactable) << n;
      open += looksOpen;
    }
    EXPECT_EQ(open, c.open);
  }
  // NewRun of this fixture does not reset the menu's flag, so it is put back here.
  MenuManager::isMiniGame = false;
}

TEST_F(PaperTrainTest, PuzzlePageWithTooFewButtonsReportsInsteadOfCrashing) {
  LogCapture log;
  LoadText(R"({"objects": [{"name": "Page", "components": [{"type": "Canvas"},
    {"type": "MiniGameLevelManager", "_sprites": ["level_open", "level_locked"], "LevelButton": ["/Page/One"]}],
    "children": [{"name": "One", "components": [{"type": "Image"}, {"type": "Button"}],
                  "children": [{"name": "Number", "components": [{"type": "Text", "text": "1"}]}]}]}]})");
  Frames(2);
  // The page has one button where ten are expected. It must say so in the log, still paint the
  // button it has, and go on to store the minigame preference.
  EXPECT_TRUE(log.Contains("ten LevelButton"));
  EXPECT_EQ(World::Get().FindByPath("/Page/One")->GetComponent<Image>()->sprite, "level_open");
  EXPECT_EQ(Prefs::GetInt("minigame"), 1);
}

TEST_F(PaperTrainTest, ResourcesLoadByNameOnceAndRefuseUnknownNames) {
  GameObject* a = Resources::Load("Explosion");
  ASSERT_TRUE(a);
  // The same pointer comes back, so the template is loaded once and shared: changing it would
  // change it for each later user.
  EXPECT_EQ(a, Resources::Load("Explosion"));
  EXPECT_FALSE(a->activeInHierarchy()) << "a template never runs";
  LogCapture log;
  EXPECT_EQ(Resources::Load("NoSuchThing"), nullptr);
  // A name that climbs out with path steps is refused like an unknown one.
  EXPECT_EQ(Resources::Load("../scenes/Menu"), nullptr);
  EXPECT_TRUE(log.Contains("no resource \"NoSuchThing\""));
}

TEST_F(PaperTrainTest, AnalyticsEventsReachTheInstalledBackend) {
  auto backend = std::make_unique<Analytics::OfflineBackend>();
  // The plain pointer is taken before the move, because backend is empty afterwards.
  Analytics::OfflineBackend* seen = backend.get();
  Analytics::Install(std::move(backend));
  Analytics::Event("2dlevel7");
  Analytics::Event("2dlevel8");
  EXPECT_EQ(seen->events, (std::vector<std::string>{"2dlevel7", "2dlevel8"}));
  // The record keeps the last name and a count next to what the backend receives, and Clear sets
  // the count back to 0.
  EXPECT_EQ(Analytics::Record::lastEvent, "2dlevel8");
  EXPECT_EQ(Analytics::Record::eventCount, 2);
  Analytics::Clear();
  EXPECT_EQ(Analytics::Record::eventCount, 0);
  // Takes the backend out again, so `seen` must not be used from here on.
  Analytics::Install(nullptr);
}

TEST_F(PaperTrainTest, RailLineFollowsItsRailFacingUp) {
  LoadText(R"({"objects": [{"name": "Arc", "position": [0, 0, 0], "components": [
    {"type": "RailCollider", "pieces": [{"straight": 10}, {"arc": 8, "angle": 90}], "drawTrack": false},
    {"type": "RailLineRenderer", "gauge": 0.8, "lineWidth": 0.1, "wobble": 0}]}]})");
  Frames(1);
  auto* line = World::Get().FindByPath("/Arc")->GetComponent<RailLineRenderer>();
  render::MeshData m;
  ASSERT_TRUE(BuildRailLineMesh(*line, m));
  ASSERT_FALSE(m.indices.empty());
  auto* rail = line->GetComponent<RailCollider>();
  // Takes the indices three at a time as triangles. An upward cross product of two edges means the
  // corners run in the order that faces up, as needed for a line seen from above.
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vec3 a = m.vertices[m.indices[i]].pos, b = m.vertices[m.indices[i + 1]].pos,
               c = m.vertices[m.indices[i + 2]].pos;
    ASSERT_GT(Cross(b - a, c - a).y, 0) << "triangle " << i / 3 << " faces down";
  }
  // Every stroke corner lies within the ties' half-length of the track centre.
  float worst = 0;
  // For each corner, finds the nearest of the points sampled every 0.05 along the rail, ignoring
  // height, and keeps the largest of these distances. The scene sets wobble to 0, so the limits
  // need no room for it.
  for (const auto& v : m.vertices) {
    float best = 1e9f;
    for (float s = 0; s <= rail->Length(); s += 0.05f) {
      Vec3 p;
      Quat q;
      rail->PoseAt(s, 0, p, q);
      best = std::min(best, Vec3{v.pos.x - p.x, 0, v.pos.z - p.z}.Length());
    }
    worst = std::max(worst, best);
  }
  EXPECT_LE(worst, line->tieLength * 0.5f + 0.05f);
  // The lower limit is needed too: strokes collapsed onto the centre line would pass the check
  // above. Half the gauge of 0.8 is 0.4.
  EXPECT_GE(worst, line->gauge * 0.5f);
}

TEST_F(PaperTrainTest, RailLineOfAnUnbuiltRailIsNotMade) {
  LogCapture log;
  LoadText(R"({"objects": [{"name": "Broken", "components": [
    {"type": "RailCollider", "pieces": [{"straight": 10}], "startAt": "Nowhere.end", "drawTrack": false},
    {"type": "RailLineRenderer"}]}]})");
  Frames(1);
  render::MeshData m;
  // The rail starts from a piece that does not exist, so it has no shape to follow. The builder
  // must return false and leave the mesh empty.
  EXPECT_FALSE(BuildRailLineMesh(*World::Get().FindByPath("/Broken")->GetComponent<RailLineRenderer>(), m));
  EXPECT_TRUE(m.vertices.empty());
}

}  // namespace
}  // namespace ts::test
