// A damaged store file must never stop the game or be thrown away: it is kept
// under a new name and the game starts on a fresh store.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>

#include "platform/store/Prefs.h"
#include "platform/store/StoreTestSupport.h"

namespace ts {
namespace {

using test::StoreTempDir;

// A real store with enough rows to span several pages, closed cleanly.
std::string MakeRealStore(const std::string& path) {
  // Expectations don't stop a function, so the null check below is what keeps a failed open from
  // being used. The caller then gets an empty string in place of the file's bytes.
  std::string err;
  auto s = PrefsStore::Open(path, &err);
  EXPECT_NE(s, nullptr) << err;
  if (!s) return "";
  // 300 values of 100 bytes make 30000 bytes before any overhead, more than seven pages of 4096.
  // The truncating and overwriting cases below rely on having that many pages to damage.
  for (int i = 0; i < 300; ++i) s->SetString("key" + std::to_string(i), std::string(100, 'v'));
  // The store has to be closed before the file is read, since an open SQLite connection may still
  // keep recent rows outside the main file.
  s.reset();
  return test::ReadWholeFile(path);
}

// A fixed seed gives the same bytes on every run, so a failing case can be repeated exactly. Each
// 32-bit number from the generator is cut down to its low byte.
std::string Garbage(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string g(n, '\0');
  for (char& c : g) c = static_cast<char>(rng());
  return g;
}

// One row of the damage table. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores. With isDir set, the test checks the file inside the
// directory instead of comparing bytes.
struct BadFile {
  const char* name;
  std::function<void(const std::string& path)> make;  // leaves the bad thing at path
  bool isDir = false;
};

// The cases run from files SQLite can't recognise to sound databases that merely aren't this
// store. The length 16 given for the magic takes in its closing NUL, which belongs to the SQLite
// header, and 16 + 8176 makes 8192 bytes, the same size as plain garbage. A cut at 60 bytes falls
// within SQLite's 100-byte header.
const BadFile kBadFiles[] = {
    {"GarbageBytes", [](const std::string& p) { test::WriteWholeFile(p, Garbage(8192, 1)); }},
    {"GarbageAfterSqliteMagic",
     [](const std::string& p) { test::WriteWholeFile(p, std::string("SQLite format 3", 16) + Garbage(8176, 2)); }},
    {"EmptyFile", [](const std::string& p) { test::WriteWholeFile(p, ""); }},
    {"TruncatedAtPageBoundary",
     [](const std::string& p) {
       std::string db = MakeRealStore(p);
       ASSERT_GT(db.size(), 4u * 4096);
       test::WriteWholeFile(p, db.substr(0, 2 * 4096));
     }},
    {"TruncatedMidPage",
     [](const std::string& p) {
       std::string db = MakeRealStore(p);
       // The extra 123 bytes keep the cut off a page boundary: a file of 40960 bytes is cut at
       // 20603, which is five pages of 4096 and 123 bytes.
       test::WriteWholeFile(p, db.substr(0, db.size() / 2 + 123));
     }},
    {"TruncatedInsideHeader", [](const std::string& p) { test::WriteWholeFile(p, MakeRealStore(p).substr(0, 60)); }},
    {"GarbageOverTablePages",
     [](const std::string& p) {
       std::string db = MakeRealStore(p);
       ASSERT_GT(db.size(), 3u * 4096);
       // The first page, with the header and the schema, stays intact and the length doesn't
       // change, so the damage shows only once the later pages are read.
       db.replace(4096, 2 * 4096, Garbage(2 * 4096, 3));
       test::WriteWholeFile(p, db);
     }},
    {"SomeOtherDatabase",
     [](const std::string& p) {
       sqlite3* db = nullptr;
       ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
       sqlite3_exec(db, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);", nullptr,
                    nullptr, nullptr);
       sqlite3_close(db);
     }},
    {"PrefsTableOfAnotherShape",
     [](const std::string& p) {
       sqlite3* db = nullptr;
       ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
       // The table has the right name but no column called value, so finding a table named prefs
       // isn't proof enough that the file is a store.
       sqlite3_exec(db, "CREATE TABLE prefs(k TEXT, v TEXT); INSERT INTO prefs VALUES('a', 'b');", nullptr, nullptr,
                    nullptr);
       sqlite3_close(db);
     }},
    {"DirectoryInItsPlace",
     [](const std::string& p) {
       std::filesystem::create_directory(p);
       test::WriteWholeFile(p + "/inside.txt", "keep me");
     },
     true},
};

class PrefsRecovery : public ::testing::TestWithParam<BadFile> {};

TEST_P(PrefsRecovery, BadFileIsKeptAsideAndAFreshStoreOpens) {
  StoreTempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.File("prefs.db");
  GetParam().make(path);
  ASSERT_TRUE(std::filesystem::exists(path));
  // Taken before Open, which moves the file away. A directory has no bytes to read, so it is
  // checked through inside.txt instead.
  const std::string before = GetParam().isDir ? "" : test::ReadWholeFile(path);

  std::string err;
  ::testing::internal::CaptureStderr();
  auto store = PrefsStore::Open(path, &err);
  // The capture ends before the first assertion, so an early return can't leave stderr redirected,
  // and the log can be shown in the failure message.
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_NE(store, nullptr) << err << "\n" << log;
  // Recovery counts as a successful open: the error text stays empty and only the log tells of the
  // damage.
  EXPECT_EQ(err, "");

  const std::string aside = path + ".corrupt-1";
  EXPECT_EQ(test::CorruptCopies(dir.path()), std::vector<std::string>{aside});
  if (GetParam().isDir) {
    EXPECT_EQ(test::ReadWholeFile(aside + "/inside.txt"), "keep me");
  } else {
    EXPECT_EQ(test::ReadWholeFile(aside), before);
  }
  // The space after the path matters: it shows that the warning names the store itself, as the
  // copy's name would go on with ".corrupt-1".
  EXPECT_NE(log.find("[store] warning: " + path + " "), std::string::npos) << log;
  EXPECT_NE(log.find(aside), std::string::npos) << log;

  // The fresh store is empty, on disk, and keeps what is written to it.
  EXPECT_TRUE(store->Keys().empty());
  store->SetInt("TotalCoins", 10);
  EXPECT_EQ(store->lastError(), "");
  // Closing first makes the second Open read from disk. It must accept the fresh store as healthy,
  // so the count of copies stays at one.
  store.reset();
  auto again = PrefsStore::Open(path, &err);
  ASSERT_NE(again, nullptr) << err;
  EXPECT_EQ(again->GetInt("TotalCoins"), 10);
  EXPECT_EQ(test::CorruptCopies(dir.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Store, PrefsRecovery, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsRecoveryFile, UnreadableFileIsKeptAside) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads files whatever their mode";
  StoreTempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.File("prefs.db");
  MakeRealStore(path);
  ASSERT_EQ(chmod(path.c_str(), 0), 0);

  std::string err;
  ::testing::internal::CaptureStderr();
  auto store = PrefsStore::Open(path, &err);
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_NE(store, nullptr) << err;
  EXPECT_TRUE(store->Keys().empty());
  EXPECT_NE(log.find("[store] warning: " + path + " "), std::string::npos) << log;
  // The first letter is left out so that the match holds whether or not the message starts with a
  // capital.
  EXPECT_NE(log.find("ermission denied"), std::string::npos) << log;
  struct stat st;
  ASSERT_EQ(stat((path + ".corrupt-1").c_str(), &st), 0);
  // The mode is still 0, so the file was put aside without its permissions being opened up on the
  // way.
  EXPECT_EQ(st.st_mode & 0777, 0u);
}

// Each damage gets its own name; earlier copies are never overwritten.
TEST(PrefsRecoveryFile, RepeatedDamageNeverOverwritesAnOlderCopy) {
  StoreTempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.File("prefs.db");
  for (int round = 1; round <= 3; ++round) {
    // Each round writes over the fresh store that the previous round's Open left at this path. The
    // marker, such as "broken #1", is nine characters long, which is why the check below compares
    // just the first nine.
    test::WriteWholeFile(path, "broken #" + std::to_string(round) + std::string(600, '!'));
    std::string err;
    ::testing::internal::CaptureStderr();
    auto store = PrefsStore::Open(path, &err);
    ::testing::internal::GetCapturedStderr();
    ASSERT_NE(store, nullptr) << err;
  }
  for (int round = 1; round <= 3; ++round)
    EXPECT_EQ(test::ReadWholeFile(path + ".corrupt-" + std::to_string(round)).substr(0, 9),
              "broken #" + std::to_string(round));
}

// A kill in the middle of creating the store leaves a scratch file behind; it
// must not count as a damaged store, and it is cleaned up.
TEST(PrefsRecoveryFile, LeftoverScratchOfADeadCreatorIsRemoved) {
  StoreTempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.File("prefs.db");
  // A pid that is certainly not running: a child that has already been reaped.
  pid_t dead = fork();
  // _exit ends the child at once, without running the exit handlers or flushing the output buffers
  // it inherited from the test process.
  if (dead == 0) _exit(0);
  ASSERT_GT(dead, 0);
  // Until it is reaped, a finished child still holds its pid and would look alive to a probe with
  // kill(pid, 0).
  waitpid(dead, nullptr, 0);
  const std::string scratch = path + ".new-" + std::to_string(dead);
  test::WriteWholeFile(scratch, "half made");
  test::WriteWholeFile(scratch + "-journal", "half made");
  // The suffix isn't a number, so it names no creator process and the cleanup has to leave this
  // file alone.
  const std::string unrelated = path + ".new-notapid";
  test::WriteWholeFile(unrelated, "someone else's");

  std::string err;
  auto store = PrefsStore::Open(path, &err);
  ASSERT_NE(store, nullptr) << err;
  EXPECT_FALSE(std::filesystem::exists(scratch));
  EXPECT_FALSE(std::filesystem::exists(scratch + "-journal"));
  EXPECT_TRUE(std::filesystem::exists(unrelated));
  EXPECT_TRUE(test::CorruptCopies(dir.path()).empty());
}

}  // namespace
}  // namespace ts
