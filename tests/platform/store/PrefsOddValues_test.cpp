// Stores holding what this game never writes: wrong kinds, out-of-range
// numbers, unknown type codes, a newer game's table, journals with no store.
// The player's progress is never silently zeroed and overwritten.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <filesystem>

#include "platform/store/Prefs.h"
#include "platform/store/StoreTestSupport.h"
#include "platform/store/StoredValue.h"

namespace ts {
namespace {

using test::StoreTempDir;

void Sql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* msg = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "") << " in " << sql;
  sqlite3_free(msg);
  sqlite3_close(db);
}

// The stored value column of `key` in the file at `path`, as SQL text ("NULL" when absent or NULL).
std::string StoredText(const std::string& path, const std::string& key) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return "(cannot open)";
  sqlite3_stmt* st = nullptr;
  std::string out = "NULL";
  if (sqlite3_prepare_v2(db, "SELECT quote(value) FROM prefs WHERE key=?1", -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

std::vector<std::string> KeptCopies(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().find(".kept-") != std::string::npos &&
        e.path().filename().string().find("-wal") == std::string::npos)
      out.push_back(e.path().string());
  return out;
}

struct OddCoins {
  const char* name;
  const char* row;      // SQL for (type, value)
  int reads;            // what GetInt("TotalCoins", -1) gives
  bool keepsCopy;       // the first overwrite keeps a copy of the store aside
  const char* logSays;  // in the log line about it
};

const OddCoins kOddCoins[] = {
    {"TextOfDigits", "0, '250'", 250, false, "the text \"250\" read as 250"},
    {"WholeFloat", "0, 12.0", 12, false, "read as 12"},
    {"StringTypedDigits", "2, '1800'", 1800, false, "read as 1800"},
    {"Fraction", "0, 12.5", -1, true, "cannot be read as a whole number"},
    {"Words", "0, 'lots'", -1, true, "the text \"lots\""},
    {"Null", "0, NULL", -1, true, "no value (NULL)"},
    {"Beyond32Bits", "0, 5000000000", -1, true, "outside 32 bits"},
    {"NegativeBeyond32Bits", "0, -5000000000", -1, true, "outside 32 bits"},
    {"UnknownTypeCode", "7, 640", 640, true, "unknown type code 7"},
    {"Binary", "0, x'00ff'", -1, true, "binary data of 2 bytes"},
};

class PrefsOddCoins : public ::testing::TestWithParam<OddCoins> {};

TEST_P(PrefsOddCoins, ReadPlainlyOrKeptBeforeOverwrite) {
  const OddCoins& c = GetParam();
  StoreTempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.File("prefs.db");
  {
    std::string err;
    auto s = PrefsStore::Open(path, &err);
    ASSERT_NE(s, nullptr) << err;
    s->SetString("TRAINS", "1#0#0#1#0#0#0#0#0");
  }
  Sql(path, std::string("INSERT INTO prefs(key, type, value) VALUES('TotalCoins', ") + c.row + ")");
  const std::string original = StoredText(path, "TotalCoins");

  ::testing::internal::CaptureStderr();
  std::string err;
  auto s = PrefsStore::Open(path, &err);
  ASSERT_NE(s, nullptr) << err;
  EXPECT_EQ(s->GetInt("TotalCoins", -1), c.reads);
  EXPECT_TRUE(s->HasKey("TotalCoins"));
  s->SetInt("TotalCoins", 100);  // the game's first coin change
  s->SetInt("TotalCoins", 110);
  const std::string log = ::testing::internal::GetCapturedStderr();

  EXPECT_NE(log.find("\"TotalCoins\" holds"), std::string::npos) << log;
  EXPECT_NE(log.find(c.logSays), std::string::npos) << log;
  EXPECT_NE(log.find(path), std::string::npos) << log;
  EXPECT_EQ(s->GetInt("TotalCoins"), 110);
  auto kept = KeptCopies(dir.path());
  if (c.keepsCopy) {
    ASSERT_EQ(kept.size(), 1u) << log;  // one copy, not one per write
    EXPECT_EQ(s->keptCopies(), kept);
    EXPECT_EQ(StoredText(kept[0], "TotalCoins"), original);
    EXPECT_EQ(StoredText(kept[0], "TRAINS"), "'1#0#0#1#0#0#0#0#0'");
    EXPECT_NE(log.find("kept a copy of " + path + " as " + kept[0]), std::string::npos) << log;
  } else {
    EXPECT_TRUE(kept.empty()) << kept[0];
  }
  s.reset();
  // The next start has nothing more to keep.
  ::testing::internal::CaptureStderr();
  auto again = PrefsStore::Open(path, &err);
  again->SetInt("TotalCoins", 120);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(KeptCopies(dir.path()).size(), c.keepsCopy ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Store, PrefsOddCoins, ::testing::ValuesIn(kOddCoins),
                         [](const auto& info) { return std::string(info.param.name); });

// A key the game writes before it ever reads it still gets its copy.
TEST(PrefsOddValues, UnreadOddKeyIsKeptBeforeItsFirstWrite) {
  StoreTempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.File("prefs.db");
  {
    std::string err;
    ASSERT_NE(PrefsStore::Open(path, &err), nullptr) << err;
  }
  Sql(path, "INSERT INTO prefs VALUES('TotalBar', 0, 9000000000), ('plain', 0, 3)");
  ::testing::internal::CaptureStderr();
  std::string err;
  auto s = PrefsStore::Open(path, &err);
  ASSERT_NE(s, nullptr);
  s->SetInt("plain", 4);
  EXPECT_TRUE(KeptCopies(dir.path()).empty());  // writing a sound key copies nothing
  s->SetInt("TotalBar", 5);
  const std::string log = ::testing::internal::GetCapturedStderr();
  auto kept = KeptCopies(dir.path());
  ASSERT_EQ(kept.size(), 1u) << log;
  EXPECT_EQ(StoredText(kept[0], "TotalBar"), "9000000000");
  EXPECT_NE(log.find("\"TotalBar\" holds the integer 9000000000"), std::string::npos) << log;
}

// A newer game added a column: the store is read and written, not moved aside.
TEST(PrefsOddValues, NewerSchemaIsReadAndItsColumnsKept) {
  StoreTempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.File("prefs.db");
  Sql(path,
      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value, synced INTEGER DEFAULT 0) "
      "WITHOUT ROWID; INSERT INTO prefs VALUES('TotalCoins', 0, 4321, 1), ('TRAINS', 2, '1#1#0#0#0#0#0#0#0', 1);"
      "PRAGMA journal_mode=WAL;");
  ::testing::internal::CaptureStderr();
  std::string err;
  auto s = PrefsStore::Open(path, &err);
  ASSERT_NE(s, nullptr) << err;
  EXPECT_EQ(s->GetInt("TotalCoins"), 4321);
  EXPECT_EQ(s->GetString("TRAINS"), "1#1#0#0#0#0#0#0#0");
  s->SetInt("TotalCoins", 4400);
  s->SetInt("New", 1);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("newer game (extra columns: synced)"), std::string::npos) << log;
  EXPECT_TRUE(test::CorruptCopies(dir.path()).empty());
  s.reset();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value, synced FROM prefs WHERE key='TotalCoins'", -1, &st, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 4400);
  EXPECT_EQ(sqlite3_column_int(st, 1), 1);  // the newer game's flag survived our write
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// Leftovers beside the store: journals of a store that is gone are not
// replayed into the fresh one, and scratch of an interrupted creation goes.
TEST(PrefsOddValues, OrphanJournalsAreMovedAsideNotReplayed) {
  for (const char* side : {"-wal", "-shm", "-journal"}) {
    SCOPED_TRACE(side);
    StoreTempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string path = dir.File("prefs.db");
    // A real -wal with a committed value in it, then its main file taken away.
    std::string walBytes;
    {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(dir.File("other.db").c_str(), &db), SQLITE_OK);
      sqlite3_exec(db,
                   "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                   "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
                   "INSERT INTO prefs VALUES('TotalCoins', 0, 99999);",
                   nullptr, nullptr, nullptr);
      walBytes = test::ReadWholeFile(dir.File("other.db-wal"));
      sqlite3_close_v2(db);
    }
    test::WriteWholeFile(path + side, std::string(side) == "-wal" ? walBytes : std::string(4096, 'x'));
    ::testing::internal::CaptureStderr();
    std::string err;
    auto s = PrefsStore::Open(path, &err);
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(s, nullptr) << err;
    EXPECT_FALSE(s->HasKey("TotalCoins"));
    EXPECT_TRUE(std::filesystem::exists(path + ".orphan-1" + side)) << log;
    EXPECT_NE(log.find("kept " + path + side + " as " + path + ".orphan-1" + side), std::string::npos) << log;
    s->SetInt("TotalCoins", 5);
    EXPECT_EQ(s->GetInt("TotalCoins"), 5);
  }
}

TEST(PrefsOddValues, ScratchOfADeadCreatorGoesAtEveryOpen) {
  StoreTempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.File("prefs.db");
  {
    std::string err;
    ASSERT_NE(PrefsStore::Open(path, &err), nullptr);
  }
  pid_t dead = fork();
  if (dead == 0) _exit(0);
  ASSERT_GT(dead, 0);
  waitpid(dead, nullptr, 0);
  const std::string scratch = path + ".new-" + std::to_string(dead);
  test::WriteWholeFile(scratch, "half made");
  test::WriteWholeFile(scratch + "-wal", "half made");
  std::string err;
  auto s = PrefsStore::Open(path, &err);  // the store exists: no creation step runs
  ASSERT_NE(s, nullptr) << err;
  EXPECT_FALSE(std::filesystem::exists(scratch));
  EXPECT_FALSE(std::filesystem::exists(scratch + "-wal"));
}

// The reader on its own: what plain conversion means, case by case.
TEST(StoredValueReader, ConvertsOnlyPlainMeanings) {
  using K = StoredCell::Kind;
  using W = StoredWant;
  struct Case {
    long long type;
    StoredCell cell;
    W want;
    bool ok;
    long long i;
    std::string s;
    bool keep;
  };
  auto cell = [](K k, long long i = 0, double f = 0, std::string b = "") {
    StoredCell c;
    c.kind = k;
    c.i = i;
    c.f = f;
    c.bytes = std::move(b);
    return c;
  };
  const Case cases[] = {
      {kStoredInt, cell(K::Integer, 7), W::Int, true, 7, "", false},
      {kStoredInt, cell(K::Integer, INT_MAX), W::Int, true, INT_MAX, "", false},
      {kStoredInt, cell(K::Integer, INT_MAX + 1LL), W::Int, false, 0, "", true},
      {kStoredInt, cell(K::Integer, INT_MIN), W::Int, true, INT_MIN, "", false},
      {kStoredInt, cell(K::Text, 0, 0, "-42"), W::Int, true, -42, "", false},
      {kStoredInt, cell(K::Text, 0, 0, "+42"), W::Int, false, 0, "", true},
      {kStoredInt, cell(K::Text, 0, 0, " 42"), W::Int, false, 0, "", true},
      {kStoredInt, cell(K::Text, 0, 0, "42abc"), W::Int, false, 0, "", true},
      {kStoredInt, cell(K::Text, 0, 0, "-"), W::Int, false, 0, "", true},
      {kStoredInt, cell(K::Text, 0, 0, "99999999999999999999999"), W::Int, false, 0, "", true},
      {kStoredInt, cell(K::Real, 0, 3e9), W::Int, false, 0, "", true},
      {kStoredInt, cell(K::Real, 0, -0.0), W::Int, true, 0, "", false},
      {kStoredFloat, cell(K::Real, 0, 1e308), W::Int, false, 0, "", true},
      {kStoredString, cell(K::Text, 0, 0, "1#0"), W::String, true, 0, "1#0", false},
      {kStoredString, cell(K::Integer, -3), W::String, true, 0, "-3", false},
      {kStoredString, cell(K::Real, 0, 0.5), W::String, false, 0, "", true},
      {kStoredString, cell(K::Null), W::String, false, 0, "", true},
      {kStoredFloat, cell(K::Text, 0, 0, "nan"), W::Float, false, 0, "", true},
      {kStoredFloat, cell(K::Text, 0, 0, "1e999"), W::Float, false, 0, "", true},
      {kStoredFloat, cell(K::Null), W::Float, true, 0, "", false},  // a stored NaN
      {kStoredInt, cell(K::Null), W::Float, false, 0, "", true},
      {-1, cell(K::Integer, 5), W::Int, true, 5, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " cell kind " + std::to_string(static_cast<int>(c.cell.kind)) +
                 " i " + std::to_string(c.cell.i) + " bytes \"" + c.cell.bytes + "\"");
    StoredReading r = ReadStored(c.type, c.cell, c.want);
    EXPECT_EQ(r.ok, c.ok) << r.finding;
    EXPECT_EQ(r.keep, c.keep) << r.finding;
    if (!r.ok) {
      EXPECT_FALSE(r.finding.empty());
    } else if (c.want == W::Int) {
      EXPECT_EQ(r.i, c.i);
    } else if (c.want == W::String) {
      EXPECT_EQ(r.s, c.s);
    }
  }
}

}  // namespace
}  // namespace ts
