// The game's command line and its script file, as the player or a tool gives
// them: a value that cannot be used stops the start with a clear message.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>

#include "platform/store/Prefs.h"
#include "platform/store/StoreTestSupport.h"

namespace ts::test {
namespace {

Finished RunGame(const std::vector<std::string>& args) { return RunToEnd(TS_TRACKSIDE_BIN, args); }

TEST(CommandLine, UnusableValuesStopTheStartWithAMessage) {
  StoreTempDir dir;
  ASSERT_TRUE(dir.ok());
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const std::vector<Case> cases = {
      {{"--headless", "--data-dir", ""}, "trackside: --data-dir needs a value, not an empty one"},
      {{"--headless", "--data-dir", dir.path(), "--scene", ""}, "--scene needs a value, not an empty one"},
      {{"--headless", "--data-dir", dir.path(), "--script", dir.path()},
       "cannot read script " + dir.path() + ": it is a folder"},
      {{"--headless", "--data-dir", dir.path(), "--script", "/dev/zero"}, "/dev/zero: it is not a regular file"},
      {{"--headless", "--data-dir", dir.path(), "--script", dir.File("none.tsx")}, "none.tsx: no such file"},
      {{"--headless", "--data-dir", dir.path(), "--scene", "/dev/zero", "--script", "-"},
       "/dev/zero is not a regular file"},
      {{"--headless", "--no-such\x1b[2J"}, "unknown option --no-such\\x1b[2J"},
  };
  // The player's own folder, for this test: nothing may appear in it.
  const std::string own = dir.File("own");
  const char* savedXdg = std::getenv("XDG_DATA_HOME");
  const std::string restore = savedXdg ? savedXdg : "";
  setenv("XDG_DATA_HOME", own.c_str(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    Finished f = RunGame(c.args);
    EXPECT_EQ(f.code, 2) << f.out;
    EXPECT_NE(f.out.find(c.says), std::string::npos) << f.out;
  }
  if (savedXdg) setenv("XDG_DATA_HOME", restore.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  EXPECT_FALSE(std::filesystem::exists(own + "/trackside/prefs.db"));
}

// A store the game cannot use is named with what is wrong, and left as it is.
TEST(CommandLine, ALockedStoreIsNamedWithTheReason) {
  StoreTempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.File("prefs.db");
  {
    std::string err;
    auto s = PrefsStore::Open(path, &err);
    ASSERT_NE(s, nullptr) << err;
    s->SetInt("TotalCoins", 4242);
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value=value;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  WriteWholeFile(dir.File("s.tsx"), "frames 1\n");
  Finished f = RunGame({"--headless", "--data-dir", dir.path(), "--scene", "Menu", "--script", dir.File("s.tsx")});
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(f.code, 2) << f.out;
  EXPECT_NE(f.out.find("trackside: the saved game cannot be used: " + path), std::string::npos) << f.out;
  EXPECT_NE(f.out.find("another program holds it locked"), std::string::npos) << f.out;
  EXPECT_TRUE(CorruptCopies(dir.path()).empty());
  std::string err;
  EXPECT_EQ(PrefsStore::Open(path, &err)->GetInt("TotalCoins"), 4242);
}

// A folder where the store should be is set aside like a damaged file.
TEST(CommandLine, AFolderInPlaceOfTheStoreIsSetAside) {
  StoreTempDir dir;
  ASSERT_TRUE(dir.ok());
  std::filesystem::create_directories(dir.File("prefs.db"));  // a folder where the store should be
  std::filesystem::create_directories(dir.File("prefs.db.corrupt-1"));
  WriteWholeFile(dir.File("s.tsx"), "frames 1\n");
  Finished f = RunGame({"--headless", "--data-dir", dir.path(), "--scene", "Menu", "--script", dir.File("s.tsx")});
  EXPECT_EQ(f.code, 0) << f.out;  // moved aside as a damaged store, the game starts fresh
  EXPECT_NE(f.out.find(dir.File("prefs.db") + " is a directory; kept it as " + dir.File("prefs.db.corrupt-2")),
            std::string::npos)
      << f.out;
}

}  // namespace
}  // namespace ts::test
