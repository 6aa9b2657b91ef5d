// Saving that stops working during play: the player is told, the coins are
// held and saved once the store takes writes again, and none is lost across a
// restart. And one game per data folder: a second one is refused.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "core/GameManager.h"
#include "platform/store/StoreTestSupport.h"
#include "platform/widgets/SaveWarning.h"
#include "platform/widgets/Widgets.h"
#include "support/Fixtures.h"

namespace ts::test {
namespace {

class SaveFailureTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    ASSERT_TRUE(dir_.ok());
    path_ = dir_.File("prefs.db");
    Restart();
    SaveWarning::Get();
  }
  void TearDown() override {
    Prefs::Install(PrefsStore::OpenInMemory());
    WorldTest::TearDown();
  }
  // A new run of the game on the same file (the old store closed first).
  void Restart() {
    Prefs::Install(nullptr);
    std::string err;
    auto store = PrefsStore::Open(path_, &err);
    ASSERT_NE(store, nullptr) << err;
    Prefs::Install(std::move(store));
  }
  GameManager* Boot() {
    LoadText(R"({"objects":[{"prefab":"GameManager"}]})");
    Frames(1);
    return GameManager::instance.get();
  }
  bool BannerShown(std::string* text = nullptr) {
    GameObject* o = World::Get().FindByPath("/SaveWarning");
    if (!o || !o->activeInHierarchy()) return false;
    if (text) {
      GameObject* m = o->FindChild("Strip/Message");
      *text = m && m->GetComponent<Text>() ? m->GetComponent<Text>()->text : "";
    }
    return true;
  }
  StoreTempDir dir_;
  std::string path_;
};

TEST_F(SaveFailureTest, WarningWhileSavesFailAndNoCoinLostAcrossRestart) {
  GameManager* gm = Boot();
  ASSERT_TRUE(gm);
  gm->AddCoins(100);
  Frames(2);
  EXPECT_FALSE(BannerShown());

  // Another writer takes the file for a while.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogCapture logs;
    gm->AddCoins(50);
    gm->SetCurrentValueToDB(4, GAME_STATE::TRAIN_SELECTION);
    Frames(1);
    std::string text;
    EXPECT_TRUE(BannerShown(&text));
    EXPECT_EQ(text, "Progress is not being saved: another program holds it locked");
    // Still failing after a retry: the warning stays.
    Frames(static_cast<int>(SaveWarning::kRetryFrames) + 1);
    EXPECT_TRUE(BannerShown());
    EXPECT_TRUE(logs.Contains("kept in memory and saving is retried"));
  }
  EXPECT_EQ(gm->totalCoins, 1150);

  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  {
    LogCapture logs;
    Frames(static_cast<int>(SaveWarning::kRetryFrames) + 1);  // the next retry gets through
    EXPECT_FALSE(BannerShown());
    EXPECT_TRUE(logs.Contains("works again"));
  }

  World::Get().Reset();
  GameManager::instance = nullptr;
  Restart();
  gm = Boot();
  ASSERT_TRUE(gm);
  EXPECT_EQ(gm->totalCoins, 1150);
  EXPECT_EQ(Prefs::GetString("TRAINS"), "1#0#0#0#1#0#0#0#0");
}

// The store comes back while the game is between retries: the very next coin
// change saves everything held, and the warning goes at once.
TEST_F(SaveFailureTest, NextWriteSavesWhatWasHeld) {
  GameManager* gm = Boot();
  ASSERT_TRUE(gm);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogCapture logs;
    gm->AddCoins(7);
    Frames(1);
  }
  EXPECT_TRUE(BannerShown());
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  {
    LogCapture logs;
    gm->AddCoins(3);
    Frames(1);
  }
  EXPECT_FALSE(BannerShown());
  Restart();
  EXPECT_EQ(Prefs::GetInt("TotalCoins"), 1010);
}

// Reads TotalCoins straight from the file, as another program would.
long long CoinsInFile(const std::string& path) {
  sqlite3* db = nullptr;
  long long v = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 200);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key='TotalCoins'", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return v;
}


TEST(TwoGames, SecondGameOnOneFolderIsRefusedAndTheFirstKeepsEveryCoin) {
  StoreTempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string first = dir.File("first.tsx"), second = dir.File("second.tsx");
  // The first game earns 50 x 20 coins and buys a train, then plays on.
  std::string script = "frames 2\n";
  for (int i = 0; i < 50; ++i) script += "call GameManager.instance.AddCoins 20\nframes 1\n";
  script += "call GameManager.instance.SetCurrentValueToDB 2 0\nframes 100000\n";
  WriteWholeFile(first, script);
  WriteWholeFile(second, "frames 2\ncall GameManager.instance.AddCoins 777777\nframes 2\n");

  auto game1 =
      SpawnWithPipe(TS_TRACKSIDE_BIN, {"--headless", "--data-dir", dir.path(), "--scene", "Menu", "--script", first});
  ASSERT_GT(game1.pid, 0);
  const std::string store = dir.File("prefs.db");
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (CoinsInFile(store) != 2000 && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(CoinsInFile(store), 2000) << "the first game never earned its coins";

  // Window and headless start the same way; headless is what a test can run.
  Finished game2 = RunToEnd(TS_TRACKSIDE_BIN, {"--headless", "--data-dir", dir.path(), "--scene", "Menu", "--script", second});
  EXPECT_EQ(game2.code, 2) << game2.out;
  EXPECT_NE(game2.out.find("another Trackside game is already using the data folder " + dir.path() + " (process " +
                           std::to_string(game1.pid) + ")"),
            std::string::npos)
      << game2.out;

  kill(game1.pid, SIGKILL);
  waitpid(game1.pid, nullptr, 0);
  close(game1.out);

  std::string err;
  auto s = PrefsStore::Open(store, &err);
  ASSERT_NE(s, nullptr) << err;
  EXPECT_EQ(s->GetInt("TotalCoins"), 2000);
  EXPECT_EQ(s->GetString("TRAINS"), "1#0#1#0#0#0#0#0#0");
  s.reset();

  // The lock went with the killed game: the next start is let in.
  WriteWholeFile(second, "frames 2\nexpect GameManager.instance.totalCoins == 2000\n");
  Finished game3 = RunToEnd(TS_TRACKSIDE_BIN, {"--headless", "--data-dir", dir.path(), "--scene", "Menu", "--script", second});
  EXPECT_EQ(game3.code, 0) << game3.out;
}

}  // namespace
}  // namespace ts::test
