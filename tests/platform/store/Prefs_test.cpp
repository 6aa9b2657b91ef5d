/*
 * Exercises the key-value store through its public calls and checks what each one returns, reports
 * and leaves on disk. The first group runs every test twice, on a file and in memory, so both
 * kinds must behave alike. The next group needs real files: it brings about trouble with a second
 * SQLite connection, with file modes or with a helper process, and then mostly reopens the store
 * to see what was really saved. The last tests cover the process-wide wrappers, which act on one
 * installed store, and the choice of data folder from the environment. Both change state shared by
 * the whole process, so they put it back when done.
 */
#include "platform/store/Prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>

#include "platform/store/StoreTestSupport.h"

namespace ts {
namespace {

using test::StoreTempDir;

// The caller owns the result, so a call such as OpenOrFail(path)->SetInt(...) closes the store
// again at the end of that statement. Failure is only recorded here and null is still returned, so
// a test that goes on to use the store asserts on it first. A successful open must also leave the
// error text empty.
std::unique_ptr<PrefsStore> OpenOrFail(const std::string& path) {
  std::string err;
  auto store = PrefsStore::Open(path, &err);
  EXPECT_NE(store, nullptr) << err;
  EXPECT_EQ(err, "");
  return store;
}

// Every behaviour of the API, on disk and in memory.
class PrefsStoreKinds : public ::testing::TestWithParam<bool> {
 protected:
  // The parameter picks the kind of store: true for a file, false for memory. A fatal failure here
  // makes GoogleTest skip the test body, so the tests can use store_ without checking it.
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    store_ = GetParam() ? OpenOrFail(dir_.File("prefs.db")) : PrefsStore::OpenInMemory();
    ASSERT_NE(store_, nullptr);
  }
  // Declared before store_ and so destroyed after it: the database is closed before its folder
  // object goes away.
  StoreTempDir dir_;
  std::unique_ptr<PrefsStore> store_;
};

TEST_P(PrefsStoreKinds, IntsRoundTrip) {
  // The default of 7 is not among the values, so a read that falls back to it can't pass by
  // chance. The two limits would show any narrowing on the way to the database and back.
  for (int v : {0, 1, -1, 42, INT_MAX, INT_MIN}) {
    store_->SetInt("k", v);
    EXPECT_EQ(store_->GetInt("k", 7), v);
    auto got = store_->Get("k");
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->type, PrefValue::Type::Int);
    EXPECT_EQ(got->i, v);
  }
  EXPECT_EQ(store_->lastError(), "");
}

TEST_P(PrefsStoreKinds, FloatsRoundTripBitExact) {
  // The list takes in both zeros, the largest and smallest normal values, the smallest subnormal
  // and both infinities.
  const float cases[] = {0.0f, -0.0f, 1.5f, -3.25e-3f, FLT_MAX, -FLT_MAX, FLT_MIN, FLT_TRUE_MIN, INFINITY, -INFINITY};
  for (float v : cases) {
    store_->SetFloat("f", v);
    float back = store_->GetFloat("f", 99.0f);
    // Compared byte by byte because 0.0f == -0.0f is true, so a plain comparison would miss a lost
    // sign.
    EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << "stored " << v << " read " << back;
    auto got = store_->Get("f");
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->type, PrefValue::Type::Float);
    // A double holds every float exactly, so widening the value needs no tolerance.
    EXPECT_EQ(got->f, static_cast<double>(v));
  }
  // NaN stands apart since it never equals itself, and its bits aren't compared. SQLite turns a
  // NaN bound as a double into NULL, so the store must take care of it for the value and its Float
  // type to come back.
  store_->SetFloat("f", NAN);
  EXPECT_TRUE(std::isnan(store_->GetFloat("f", 1.0f)));
  EXPECT_EQ(store_->Get("f")->type, PrefValue::Type::Float);
}

TEST_P(PrefsStoreKinds, StringsRoundTripByteExact) {
  // The explicit length of 10 keeps the bytes after the embedded NUL, where a plain C string would
  // end after "nul". The other cases hold bytes that aren't valid UTF-8 and a text far longer than
  // one database page.
  const std::string cases[] = {
      "", "hello", std::string("nul\0inside", 10), "\xff\xfe not utf-8 \x80", "grüße, 列車", std::string(100000, 'x')};
  for (const std::string& v : cases) {
    store_->SetString("s", v);
    EXPECT_EQ(store_->GetString("s", "default"), v);
    auto got = store_->Get("s");
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->type, PrefValue::Type::String);
    EXPECT_EQ(got->s, v);
  }
}

TEST_P(PrefsStoreKinds, AbsentKeysReadDefaults) {
  EXPECT_EQ(store_->GetInt("nope"), 0);
  EXPECT_EQ(store_->GetFloat("nope"), 0.0f);
  EXPECT_EQ(store_->GetString("nope"), "");
  EXPECT_EQ(store_->GetInt("nope", 5), 5);
  EXPECT_EQ(store_->GetFloat("nope", 2.5f), 2.5f);
  EXPECT_EQ(store_->GetString("nope", "dflt"), "dflt");
  EXPECT_FALSE(store_->Get("nope").has_value());
  EXPECT_FALSE(store_->HasKey("nope"));
  // Asking for a missing key, even with a default, must not create it.
  EXPECT_TRUE(store_->Keys().empty());
}

// A value read as another kind converts only when its meaning is plain.
TEST_P(PrefsStoreKinds, OtherKindConvertsOnlyWhenPlain) {
  // Each default below differs from the converted value, so the result tells which path was taken:
  // 12 reads as 12.0f and as "12", and 12.0f reads as 12, but 12.5f read as an int gives the
  // default -1, since the fraction would be lost. Text converts when it spells a number, so "12"
  // works and "twelve" does not.
  store_->SetInt("i", 12);
  store_->SetFloat("f", 12.0f);
  store_->SetFloat("half", 12.5f);
  store_->SetString("s", "12");
  store_->SetString("word", "twelve");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(store_->GetFloat("i", -1.0f), 12.0f);
  EXPECT_EQ(store_->GetString("i", "d"), "12");
  EXPECT_EQ(store_->GetInt("f", -1), 12);
  EXPECT_EQ(store_->GetString("f", "d"), "d");  // "12", "12.0" or "1.2e1": not plain
  EXPECT_EQ(store_->GetInt("half", -1), -1);
  EXPECT_EQ(store_->GetInt("s", -1), 12);
  EXPECT_EQ(store_->GetFloat("s", -1.0f), 12.0f);
  EXPECT_EQ(store_->GetInt("word", -1), -1);
  EXPECT_EQ(store_->GetFloat("word", -1.0f), -1.0f);
  ::testing::internal::GetCapturedStderr();

  // Writing another type replaces the value and its type.
  store_->SetString("i", "now text");
  // The old 12 must be gone: the new text isn't a number, so the int read falls back to -1.
  EXPECT_EQ(store_->GetInt("i", -1), -1);
  EXPECT_EQ(store_->GetString("i"), "now text");
  EXPECT_EQ(store_->Get("i")->type, PrefValue::Type::String);
}

TEST_P(PrefsStoreKinds, DeleteAndHasKey) {
  store_->SetInt("a", 1);
  store_->SetFloat("b", 2.0f);
  store_->SetString("c", "3");
  EXPECT_TRUE(store_->HasKey("a"));
  EXPECT_TRUE(store_->HasKey("b"));
  EXPECT_TRUE(store_->HasKey("c"));
  // The lists are compared element by element, so the order in which Keys returns them counts as
  // well.
  EXPECT_EQ(store_->Keys(), (std::vector<std::string>{"a", "b", "c"}));

  store_->DeleteKey("b");
  EXPECT_FALSE(store_->HasKey("b"));
  EXPECT_EQ(store_->GetFloat("b", 9.0f), 9.0f);
  EXPECT_EQ(store_->Keys(), (std::vector<std::string>{"a", "c"}));
  store_->DeleteKey("never-there");  // not an error
  EXPECT_EQ(store_->lastError(), "");

  store_->DeleteAll();
  EXPECT_TRUE(store_->Keys().empty());
  EXPECT_FALSE(store_->HasKey("a"));
  store_->SetInt("a", 5);  // still usable afterwards
  EXPECT_EQ(store_->GetInt("a"), 5);
}

TEST_P(PrefsStoreKinds, KeysAreDataNotSql) {
  // These keys would break or alter a statement built by pasting text together, or be mangled by
  // formatting. The length of 7 keeps the part after the NUL, without which the key would shrink
  // to "nul".
  const std::vector<std::string> keys = {"TotalCoins",
                                         "TRAINS",
                                         "it's",
                                         "\"quoted\"",
                                         "'; DROP TABLE prefs; --",
                                         "x' OR '1'='1",
                                         "Robert'); DELETE FROM prefs;--",
                                         "?1",
                                         "%s%n",
                                         "",
                                         " spaced ",
                                         std::string("nul\0key", 7),
                                         "ключ"};
  // Each key gets its own number, 100 for the first and 101 for the next, so two keys that got
  // mixed up would show as a wrong value.
  for (size_t i = 0; i < keys.size(); ++i) store_->SetInt(keys[i], static_cast<int>(i) + 100);
  EXPECT_EQ(store_->lastError(), "");
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_TRUE(store_->HasKey(keys[i])) << keys[i];
    EXPECT_EQ(store_->GetInt(keys[i]), static_cast<int>(i) + 100) << keys[i];
  }
  auto listed = store_->Keys();
  // Compared as sets because only the content matters here, not the order of such unusual keys.
  EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), std::set<std::string>(keys.begin(), keys.end()));

  store_->DeleteKey("'; DROP TABLE prefs; --");
  EXPECT_FALSE(store_->HasKey("'; DROP TABLE prefs; --"));
  // Exactly one row may go: if the key's text ran as SQL, the table or more of its rows would be
  // lost.
  EXPECT_EQ(store_->Keys().size(), keys.size() - 1);
  EXPECT_EQ(store_->GetInt("TotalCoins"), 100);
}

INSTANTIATE_TEST_SUITE_P(Store, PrefsStoreKinds, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OnDisk" : "InMemory"; });

// Each block closes its store at the closing brace, so the next open must get its values from the
// file.
TEST(PrefsStoreFile, ValuesSurviveReopen) {
  StoreTempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.File("prefs.db");
  {
    auto s = OpenOrFail(path);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->path(), path);
    s->SetInt("TotalCoins", 1250);
    s->SetFloat("Volume", 0.75f);
    s->SetString("TRAINS", "steam,diesel");
    s->SetInt("gone", 1);
    // A second write to the same key replaces the first, so 1300 is expected after the reopen, not
    // 1250.
    s->SetInt("TotalCoins", 1300);
    s->DeleteKey("gone");
  }
  {
    auto s = OpenOrFail(path);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetInt("TotalCoins"), 1300);
    EXPECT_EQ(s->GetFloat("Volume"), 0.75f);
    EXPECT_EQ(s->GetString("TRAINS"), "steam,diesel");
    EXPECT_FALSE(s->HasKey("gone"));
    s->DeleteAll();
  }
  // A third open shows that DeleteAll reached the disk, and that a store without rows is not taken
  // for a damaged one.
  auto s = OpenOrFail(path);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->Keys().empty());
  EXPECT_TRUE(test::CorruptCopies(dir.path()).empty());
}

// Write-through: a second connection sees each write as soon as the call returns.
TEST(PrefsStoreFile, WritesAreCommittedBeforeReturning) {
  StoreTempDir dir;
  ASSERT_TRUE(dir.ok());
  // Two separate connections to one file: the reader can see a value only after the writer has
  // committed it.
  auto writer = OpenOrFail(dir.File("prefs.db"));
  auto reader = OpenOrFail(dir.File("prefs.db"));
  ASSERT_TRUE(writer && reader);
  for (int i = 1; i <= 5; ++i) {
    writer->SetInt("coins", i * 10);
    EXPECT_EQ(reader->GetInt("coins"), i * 10);
  }
  writer->SetString("name", "Ada");
  EXPECT_EQ(reader->GetString("name"), "Ada");
  writer->DeleteKey("name");
  EXPECT_FALSE(reader->HasKey("name"));
}

// Another process holding the write lock: the writes fail cleanly, are held
// (and read back) meanwhile, and all reach the file once the lock is gone.
TEST(PrefsStoreFile, FailedWritesAreHeldAndSavedLater) {
  StoreTempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.File("prefs.db");
  auto store = OpenOrFail(path);
  ASSERT_NE(store, nullptr);
  store->SetInt("coins", 1);
  store->SetString("name", "Ada");
  store->SetInt("level", 4);
  EXPECT_FALSE(store->savingFails());

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // BEGIN EXCLUSIVE takes the write lock right away instead of at the first change, so the store's
  // writes below meet a locked database.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  ::testing::internal::CaptureStderr();
  store->SetInt("coins", 2);
  // Copied at once, because the failing calls that follow may change lastError.
  const std::string firstError = store->lastError();
  store->SetString("name", "Bob");
  store->DeleteKey("level");
  EXPECT_FALSE(store->RetryUnsaved());
  const std::string log = ::testing::internal::GetCapturedStderr();

  EXPECT_NE(firstError.find("coins"), std::string::npos) << firstError;
  EXPECT_NE(firstError.find(path), std::string::npos) << firstError;
  EXPECT_NE(firstError.find("locked"), std::string::npos) << firstError;
  EXPECT_NE(log.find("[store] warning: "), std::string::npos);
  EXPECT_NE(log.find(firstError), std::string::npos);
  EXPECT_TRUE(store->savingFails());
  // One entry for each changed key: coins, name and level. A delete that couldn't be saved counts
  // too.
  EXPECT_EQ(store->unsavedCount(), 3u);
  // The game goes on with what it wrote.
  EXPECT_EQ(store->GetInt("coins"), 2);
  EXPECT_EQ(store->GetString("name"), "Bob");
  // The file still has level, so the held delete must hide the saved row, from Keys as well.
  EXPECT_FALSE(store->HasKey("level"));
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"coins", "name"}));

  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  ::testing::internal::CaptureStderr();
  // One write that gets through also saves everything held before it. The held coins value of 2
  // gives way to 3, while the new name and the delete of level reach the file along with it.
  store->SetInt("coins", 3);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(store->lastError(), "");
  EXPECT_FALSE(store->savingFails());
  store.reset();

  // Opened anew so that the answers come from the file and not from changes held in memory.
  auto again = OpenOrFail(path);
  EXPECT_EQ(again->GetInt("coins"), 3);
  EXPECT_EQ(again->GetString("name"), "Bob");
  EXPECT_FALSE(again->HasKey("level"));
}

// A file in use by someone else isn't a damaged one. Open must give up with null and an error
// naming the path, and must not move the file aside, which would cost the player a good store.
TEST(PrefsStoreFile, LockedFileIsLeftAlone) {
  StoreTempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.File("prefs.db");
  OpenOrFail(path)->SetInt("coins", 40);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // Exclusive locking mode goes further than the lock in the test above: it shuts out readers too,
  // so Open can't even look at the content. The update to 41 is never committed.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value=41;", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  std::string err;
  ::testing::internal::CaptureStderr();
  auto blocked = PrefsStore::Open(path, &err);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(blocked, nullptr);
  EXPECT_NE(err.find(path), std::string::npos) << err;
  EXPECT_TRUE(test::CorruptCopies(dir.path()).empty());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // Reading 40 shows that the rollback undid the other connection's update and that the refused
  // Open left the data as it was.
  EXPECT_EQ(OpenOrFail(path)->GetInt("coins"), 40);
}

// A read-only file still shows the player's progress; only saving fails.
TEST(PrefsStoreFile, ReadOnlyFileStaysReadable) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes files whatever their mode";
  StoreTempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.File("prefs.db");
  OpenOrFail(path)->SetInt("coins", 5);
  // The mode changes only after the store above has closed, at the end of its statement, so the
  // next Open is the first to meet the read-only file.
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);

  std::string err;
  ::testing::internal::CaptureStderr();
  auto store = PrefsStore::Open(path, &err);
  ASSERT_NE(store, nullptr) << err;
  EXPECT_EQ(store->GetInt("coins"), 5);
  store->SetInt("coins", 6);
  const std::string log = ::testing::internal::GetCapturedStderr();
  // This is the spelling in SQLite's own message, while the store's warning in the log writes
  // "read-only".
  EXPECT_NE(store->lastError().find("readonly"), std::string::npos) << store->lastError();
  EXPECT_NE(log.find(path + " is read-only"), std::string::npos) << log;
  // Unlike a write refused by a lock, this one isn't held in memory: the read still gives the 5
  // from the file, not the 6.
  EXPECT_EQ(store->GetInt("coins"), 5);
  EXPECT_TRUE(test::CorruptCopies(dir.path()).empty());
}

TEST(PrefsStoreFile, UnusableFolderGivesNullAndNamesThePath) {
  StoreTempDir dir;
  ASSERT_TRUE(dir.ok());
  test::WriteWholeFile(dir.File("plain-file"), "x");
  // Two ways for a folder to be unusable: it doesn't exist, or a plain file stands where it should
  // be. In both, the error and the log must name the full path asked for.
  for (const std::string& path : {dir.File("missing-folder/prefs.db"), dir.File("plain-file/prefs.db")}) {
    std::string err;
    ::testing::internal::CaptureStderr();
    auto store = PrefsStore::Open(path, &err);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(store, nullptr) << path;
    EXPECT_NE(err.find(path), std::string::npos) << err;
    EXPECT_NE(log.find(path), std::string::npos) << log;
  }
  std::string err;
  EXPECT_EQ(PrefsStore::Open("", &err), nullptr);
  EXPECT_NE(err, "");
}

// Runs the writer helper to its end; returns its output, or "" if it failed.
std::string RunWriter(const std::vector<std::string>& args) {
  auto child = test::SpawnWithPipe(TS_STORE_WRITER_BIN, args);
  EXPECT_GT(child.pid, 0) << "cannot start " << TS_STORE_WRITER_BIN;
  if (child.pid <= 0) return "";
  // The pipe is drained to its end before waiting for the child. Waiting first could hang for
  // good, since a child that fills the pipe blocks until someone reads and so would never exit.
  std::string out;
  while (test::DrainPipe(child.out, &out)) usleep(1000);
  close(child.out);
  int status = 0;
  waitpid(child.pid, &status, 0);
  // Both parts are needed: the exit code means something only if the child ended by itself and not
  // by a signal.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer status " << status << ", output:\n" << out;
  return out;
}

// Disk full, for real: a helper process caps its file size, so SQLite's own writes fail.
TEST(PrefsStoreFile, FullDiskLeavesStoreIntact) {
  StoreTempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.File("prefs.db");
  const std::string out = RunWriter({"fill", path, "65536"});
  // Starting at -1 means that a run without any "fail" line can't match okCount below. The
  // helper's report is read line by line, and rfind(word, 0) == 0 tests whether a line starts with
  // that word.
  int okCount = 0, failedAt = -1;
  std::string failMsg, after, recovered;
  for (const auto& line : test::CompleteLines(out)) {
    if (line.rfind("ok ", 0) == 0) ++okCount;
    if (line.rfind("fail ", 0) == 0) {
      // Skips the five characters of "fail "; atoi then reads digits up to the first other
      // character, so a line starting "fail 12 " gives 12.
      failedAt = std::atoi(line.c_str() + 5);
      failMsg = line;
    }
    if (line.rfind("after ", 0) == 0) after = line;
    if (line.rfind("recovered ", 0) == 0) recovered = line;
  }
  ASSERT_GT(okCount, 0) << out;
  // The big keys are numbered from 0, so the index of the first failure equals the number of
  // successes: after big0 to big11 succeed, okCount is 12 and big12 is the one that fails.
  ASSERT_EQ(failedAt, okCount) << out;
  EXPECT_NE(failMsg.find("big" + std::to_string(failedAt)), std::string::npos) << failMsg;
  // The failed write is held in memory, not dropped ...
  EXPECT_EQ(after, "after 7 committed has-failed-key");
  EXPECT_EQ(recovered, "recovered clean");

  // The loop below runs up to and including failedAt, so the write that first failed must be there
  // in full as well. Each value is 4000 copies of one letter, chosen by n % 26, so big0 holds 'a'
  // and big27 holds 'b'; a value saved under a neighbouring key would show.
  auto store = OpenOrFail(path);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("counter"), 8);
  EXPECT_EQ(store->GetString("keep"), "committed");
  // ... and saved with the first write after room came back.
  for (int n = 0; n <= failedAt; ++n)
    EXPECT_EQ(store->GetString("big" + std::to_string(n)), std::string(4000, static_cast<char>('a' + n % 26)));
  EXPECT_TRUE(test::CorruptCopies(dir.path()).empty());
}

// No room even for the WAL index at start: that says nothing about the file,
// so the store must stay where it is, whole, for the next start.
TEST(PrefsStoreFile, FullDiskAtOpenLeavesStoreInPlace) {
  StoreTempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.File("prefs.db");
  OpenOrFail(path)->SetInt("counter", 31);
  // Read after the store has closed, so these bytes are the settled file to compare with after the
  // helper has run.
  const std::string before = test::ReadWholeFile(path);

  const std::string out = RunWriter({"open", path, "1000"});
  EXPECT_EQ(out.rfind("null " + path + " ", 0), 0u) << out;
  EXPECT_NE(out.find("left untouched"), std::string::npos) << out;
  EXPECT_TRUE(test::CorruptCopies(dir.path()).empty());
  // Byte equality is stricter than reading the counter back: the failed open may not have changed
  // anything in the file.
  EXPECT_EQ(test::ReadWholeFile(path), before);
  EXPECT_EQ(OpenOrFail(path)->GetInt("counter"), 31);
}

TEST(PrefsGlobal, WrappersUseTheInstalledStore) {
  auto mine = PrefsStore::OpenInMemory();
  // Install takes over ownership, so this plain pointer is the test's only way to look at the
  // store directly. It is used only until another store is installed.
  PrefsStore* raw = mine.get();
  Prefs::Install(std::move(mine));
  EXPECT_EQ(&Prefs::Current(), raw);

  Prefs::SetInt("TotalCoins", 5);
  Prefs::SetFloat("Volume", 0.5f);
  Prefs::SetString("Name", "Ada");
  EXPECT_EQ(raw->GetInt("TotalCoins"), 5);
  EXPECT_EQ(Prefs::GetInt("TotalCoins"), 5);
  EXPECT_EQ(Prefs::GetFloat("Volume"), 0.5f);
  EXPECT_EQ(Prefs::GetString("Name"), "Ada");
  // "Ada" can't be read as a number, so the wrapper passes on the default, just as the store
  // itself does.
  EXPECT_EQ(Prefs::GetInt("Name", 3), 3);
  EXPECT_EQ(Prefs::GetFloat("missing", 1.5f), 1.5f);
  EXPECT_EQ(Prefs::GetString("missing", "d"), "d");
  EXPECT_TRUE(Prefs::HasKey("Name"));
  Prefs::DeleteKey("Name");
  EXPECT_FALSE(Prefs::HasKey("Name"));
  Prefs::DeleteAll();
  EXPECT_TRUE(raw->Keys().empty());

  // Without an installed store the game still gets a working (in-memory) one.
  Prefs::Install(nullptr);
  // The replacement must start out empty and keep what is written to it, without any call to set
  // it up.
  EXPECT_FALSE(Prefs::HasKey("TotalCoins"));
  Prefs::SetInt("TotalCoins", 9);
  EXPECT_EQ(Prefs::GetInt("TotalCoins"), 9);
  // Drops the store holding the 9, so that no later test in this process finds it.
  Prefs::Install(nullptr);
}

// Remembers an environment variable and puts it back when the scope ends, even when a failed
// assertion leaves the test early. The had_ flag keeps "not set" apart from "set to an empty
// text", so a variable that was missing is removed again.
class ScopedEnv {
 public:
  explicit ScopedEnv(const char* name) : name_(name) {
    const char* v = std::getenv(name);
    had_ = v != nullptr;
    // Copied into a string because the pointer from getenv may stop being valid once the variable
    // is changed.
    if (had_) old_ = v;
  }
  ~ScopedEnv() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }
  void Set(const char* v) { v ? setenv(name_, v, 1) : unsetenv(name_); }

 private:
  // Only the pointer is kept, so the name must outlive the object; the string literals used here
  // do.
  const char* name_;
  bool had_ = false;
  std::string old_;
};

TEST(PrefsDataDir, FollowsXdgThenHome) {
  StoreTempDir dir;
  ASSERT_TRUE(dir.ok());
  ScopedEnv xdg("XDG_DATA_HOME"), home("HOME");
  const std::string x = dir.File("xdg"), h = dir.File("home");
  // A null xdg stands for an unset variable. The first row points into x, so that string must stay
  // unchanged while the table is in use.
  struct Case {
    const char* xdg;
    std::string expect;
  } cases[] = {
      {x.c_str(), x + "/trackside/"},
      {nullptr, h + "/.local/share/trackside/"},
      {"", h + "/.local/share/trackside/"},
      {"relative/dir", h + "/.local/share/trackside/"},  // XDG paths must be absolute
  };
  home.Set(h.c_str());
  for (const Case& c : cases) {
    xdg.Set(c.xdg);
    EXPECT_EQ(DefaultDataDir(), c.expect) << (c.xdg ? c.xdg : "(unset)");
    // Nothing in the test makes these folders, so the call itself must create them, parents
    // included. The last three rows share one folder, so it must also accept one that already
    // exists.
    EXPECT_TRUE(std::filesystem::is_directory(c.expect)) << c.expect;
  }
}

}  // namespace
}  // namespace ts
