#include "platform/store/Prefs.h"

#include "platform/engine/Log.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace ts {

static void StoreLog(const std::string& msg) { ts::LogWarning("store", msg); }

namespace {

// Durability: WAL journal with synchronous=FULL.
// - SIGKILL alone is survived by every journal mode: once write() returns, the
//   bytes are in the kernel and outlive the process. Power loss is what decides.
// - WAL+FULL: a commit appends its pages and a commit frame to <path>-wal and
//   fsyncs it before sqlite3_step returns. Frames carry checksums and salts, so
//   a frame torn by a power cut is ignored on recovery and the store comes back
//   at the last fsynced commit. The main file is only rewritten by checkpoints,
//   which fsync the WAL before and the main file after copying.
// - A rollback journal with FULL costs three fsyncs per commit, and its commit
//   point is the journal's unlink, which only survives an immediate power cut
//   with synchronous=EXTRA (a directory fsync on top). WAL gives the same
//   guarantee with one fsync, which matters on phone flash.
// - WAL with NORMAL skips that fsync: it can drop the last commits on power
//   loss, which is not write-through.
// The price: <path>-wal is part of the store until the next checkpoint, so
// whatever moves the main file must move its -wal with it (MoveAside does).
constexpr const char* kConfigureWal =
    "PRAGMA synchronous=FULL;"
    // Prefs are a few KB; a short WAL keeps recovery after a kill quick.
    "PRAGMA wal_autocheckpoint=100;";

// No affinity on `value`: integers, reals and text stay what they were bound as.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;";

// Another process holding the file is not a reason to call it corrupt; wait a
// little, then report the failure instead of stalling the game.
constexpr int kBusyTimeoutMs = 250;

constexpr int kTypeInt = 0, kTypeFloat = 1, kTypeString = 2;

const char* const kSidecars[] = {"-wal", "-shm", "-journal"};

enum class Verdict { Ok, Bad, Transient };

// What a failed SQLite call says about the file itself. Only errors that are
// about the file's bytes or its mode count as Bad and get the file moved aside.
// Anything else (locked, out of memory or descriptors, disk full, trouble with
// the -shm index) says nothing about the file, and moving a sound store aside
// for it would hide the player's progress: that is Transient, file untouched.
Verdict Classify(int rc, int sysErrno) {
  switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return Verdict::Ok;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return Verdict::Bad;
    case SQLITE_IOERR:
      return rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ ? Verdict::Bad : Verdict::Transient;
    case SQLITE_CANTOPEN:
      switch (sysErrno) {
        case EACCES: case EPERM: case EISDIR: case ELOOP: case ENXIO: case ENODEV:
          return Verdict::Bad;
        default:
          return Verdict::Transient;
      }
    default:
      return Verdict::Transient;
  }
}

Verdict Classify(sqlite3* db, int rc) { return Classify(rc, db ? sqlite3_system_errno(db) : 0); }

std::string DbError(sqlite3* db, int rc) {
  std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  int sys = db ? sqlite3_system_errno(db) : 0;
  if (sys != 0 && (rc & 0xff) != SQLITE_CORRUPT && (rc & 0xff) != SQLITE_NOTADB) {
    msg += ": ";
    msg += std::strerror(sys);
  }
  return msg;
}

std::string Errno(const std::string& what) { return what + " (" + std::strerror(errno) + ")"; }

bool Exists(const std::string& p) {
  struct stat st;
  return lstat(p.c_str(), &st) == 0;
}

std::string ParentDir(const std::string& path) {
  std::string::size_type slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A rename or link is only durable once the directory holding it is synced.
void SyncDir(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool SyncFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

void UnlinkWithSidecars(const std::string& path) {
  ::unlink(path.c_str());
  for (const char* s : kSidecars) ::unlink((path + s).c_str());
}

// Scratch files of creations cut short by a kill: "<base>.new-<pid>[-wal...]".
// They never hold progress (the store only exists once renamed into place).
void RemoveStaleScratch(const std::string& path) {
  std::string dir = ParentDir(path);
  std::string prefix = path.substr(path.find_last_of('/') + 1) + ".new-";
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    char* end = nullptr;
    long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
    if (end == name.c_str() + prefix.size() || (*end != '\0' && *end != '-')) continue;
    if (pid <= 0 || pid == ::getpid()) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // its maker is still alive
    ::unlink((dir + "/" + name).c_str());
  }
  ::closedir(d);
}

// Moves the bad store (and its journal files) to the first free "<path>.corrupt-<n>".
bool MoveAside(const std::string& path, std::string* dest, std::string* why) {
  for (int n = 1; n < 100000; ++n) {
    std::string cand = path + ".corrupt-" + std::to_string(n);
    if (Exists(cand)) continue;
    if (errno != ENOENT) {
      *why = Errno("cannot look at " + cand);
      return false;
    }
    if (std::rename(path.c_str(), cand.c_str()) != 0) {
      *why = Errno("cannot rename it to " + cand);
      return false;
    }
    for (const char* s : kSidecars) {
      // A stale -wal left at `path` would be replayed into the fresh store.
      if (std::rename((path + s).c_str(), (cand + s).c_str()) != 0 && errno != ENOENT) {
        *why = Errno("cannot rename " + path + s + " to " + cand + s);
        return false;
      }
    }
    SyncDir(ParentDir(path));
    *dest = cand;
    return true;
  }
  *why = "no free name for it";
  return false;
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// First column of the first row of `sql`, as text.
int QueryText(sqlite3* db, const char* sql, std::string* out) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(st, 0);
      out->assign(t ? reinterpret_cast<const char*>(t) : "");
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      out->clear();
      rc = SQLITE_OK;
    }
  }
  // finalize leaves the step's error on the handle for the caller's message.
  sqlite3_finalize(st);
  return rc;
}

// Builds a new store next to `path` and puts it in place in one step, so a
// kill during creation leaves either no store or a complete one, never an
// empty file that the next start would take for a damaged store.
bool CreateFresh(const std::string& path, std::string* why) {
  RemoveStaleScratch(path);
  std::string tmp = path + ".new-" + std::to_string(::getpid());
  UnlinkWithSidecars(tmp);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA synchronous=FULL;");
  if (rc == SQLITE_OK) rc = Exec(db, kCreateTable);
  // Switching here stamps WAL into the file header; closing checkpoints and
  // removes the -wal, so the single file is the whole store.
  if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA journal_mode=WAL;");
  if (rc != SQLITE_OK) {
    *why = "cannot create " + tmp + " (" + DbError(db, rc) + ")";
    sqlite3_close(db);
    UnlinkWithSidecars(tmp);
    return false;
  }
  rc = sqlite3_close(db);
  if (rc != SQLITE_OK || !SyncFile(tmp)) {
    *why = "cannot finish " + tmp;
    UnlinkWithSidecars(tmp);
    return false;
  }
  // link() never replaces: if another process made the store meanwhile, use theirs.
  if (::link(tmp.c_str(), path.c_str()) != 0 && errno != EEXIST) {
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
      *why = Errno("cannot move " + tmp + " into place");
      UnlinkWithSidecars(tmp);
      return false;
    }
  }
  UnlinkWithSidecars(tmp);
  SyncDir(ParentDir(path));
  return true;
}

// The prefs table exists with key (the primary key), type and value.
bool HasExpectedShape(sqlite3* db, int* rc) {
  sqlite3_stmt* st = nullptr;
  *rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", -1, &st, nullptr);
  if (*rc != SQLITE_OK) return false;
  const char* want[] = {"key", "type", "value"};
  int n = 0;
  bool ok = true;
  while ((*rc = sqlite3_step(st)) == SQLITE_ROW) {
    const char* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    int pk = sqlite3_column_int(st, 1);
    if (n >= 3 || !name || std::strcmp(name, want[n]) != 0 || (pk == 1) != (n == 0)) ok = false;
    ++n;
  }
  sqlite3_finalize(st);
  if (*rc != SQLITE_DONE) return false;
  *rc = SQLITE_OK;
  return ok && n == 3;
}

}  // namespace

PrefsStore::PrefsStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

PrefsStore::~PrefsStore() {
  for (sqlite3_stmt* s : {get_, set_, has_, del_, delAll_, keys_}) sqlite3_finalize(s);
  sqlite3_close(db_);
}

bool PrefsStore::Prepare(std::string* err) {
  struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } list[] = {
      {&get_, "SELECT type, value FROM prefs WHERE key=?1"},
      {&set_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"},
      {&has_, "SELECT 1 FROM prefs WHERE key=?1"},
      {&del_, "DELETE FROM prefs WHERE key=?1"},
      {&delAll_, "DELETE FROM prefs"},
      {&keys_, "SELECT key FROM prefs ORDER BY key"},
  };
  for (auto& e : list) {
    int rc = sqlite3_prepare_v3(db_, e.sql, -1, SQLITE_PREPARE_PERSISTENT, e.stmt, nullptr);
    if (rc != SQLITE_OK) {
      *err = DbError(db_, rc);
      return false;
    }
  }
  return true;
}

namespace {

// Opens an existing file and checks it is a sound store of ours.
Verdict OpenChecked(const std::string& path, sqlite3** dbOut, std::string* why) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) {
      *why = Errno("cannot be examined");
      return Verdict::Transient;
    }
    *why = "is a link to nothing";
    return Verdict::Bad;
  }
  if (S_ISDIR(st.st_mode)) {
    *why = "is a directory";
    return Verdict::Bad;
  }
  if (!S_ISREG(st.st_mode)) {  // a FIFO would even block the open
    *why = "is not a regular file";
    return Verdict::Bad;
  }
  struct stat wal;
  if (st.st_size == 0 && !(stat((path + "-wal").c_str(), &wal) == 0 && wal.st_size > 0)) {
    *why = "is empty (a store always holds its table, so it was cut short)";
    return Verdict::Bad;
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  *dbOut = db;
  if (rc != SQLITE_OK) {
    *why = "cannot be opened (" + DbError(db, rc) + ")";
    return Classify(db, rc);
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  std::string verdict;
  rc = QueryText(db, "PRAGMA quick_check", &verdict);
  if (rc != SQLITE_OK) {
    *why = "cannot be read as a database (" + DbError(db, rc) + ")";
    return Classify(db, rc);
  }
  if (verdict != "ok") {
    *why = "failed its integrity check (" + verdict + ")";
    return Verdict::Bad;
  }
  if (!HasExpectedShape(db, &rc)) {
    if (rc != SQLITE_OK) {
      *why = "cannot be read as a database (" + DbError(db, rc) + ")";
      return Classify(db, rc);
    }
    *why = "is not a preferences store (no prefs table of the expected shape)";
    return Verdict::Bad;
  }
  std::string mode;
  rc = QueryText(db, "PRAGMA journal_mode=WAL", &mode);
  if (rc == SQLITE_OK) {
    if (mode == "wal") {
      rc = Exec(db, kConfigureWal);
    } else {
      // No WAL here (no shared memory on this file system): a rollback journal
      // is durable only if the journal's unlink is synced too.
      StoreLog(path + ": no WAL journal on this file system (" + mode + "), using a rollback journal");
      rc = Exec(db, "PRAGMA synchronous=EXTRA;");
    }
  }
  if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_READONLY) {
    *why = "cannot be set up (" + DbError(db, rc) + ")";
    return Classify(db, rc);
  }
  if (sqlite3_db_readonly(db, "main") == 1)
    StoreLog(path + " is read-only: progress will not be saved");

  return Verdict::Ok;
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::string& path, std::string* err) {
  std::string scratch;
  std::string& e = err ? *err : scratch;
  e.clear();
  if (path.empty()) {
    e = "store path is empty";
    StoreLog(e);
    return nullptr;
  }

  auto tryOpen = [&](std::string* why) -> std::pair<Verdict, std::unique_ptr<PrefsStore>> {
    sqlite3* db = nullptr;
    Verdict v = OpenChecked(path, &db, why);
    if (v != Verdict::Ok) {
      sqlite3_close(db);
      return {v, nullptr};
    }
    std::unique_ptr<PrefsStore> store(new PrefsStore(db, path));
    if (!store->Prepare(why)) return {Verdict::Transient, nullptr};
    return {Verdict::Ok, std::move(store)};
  };

  std::string why;
  if (Exists(path)) {
    auto [v, store] = tryOpen(&why);
    if (v == Verdict::Ok) return std::move(store);
    if (v == Verdict::Transient) {
      e = path + " " + why + "; left untouched";
      StoreLog(e);
      return nullptr;
    }
    std::string dest, moveWhy;
    if (!MoveAside(path, &dest, &moveWhy)) {
      e = path + " " + why + ", and it cannot be moved aside: " + moveWhy;
      StoreLog(e);
      return nullptr;
    }
    StoreLog(path + " " + why + "; kept it as " + dest + " and started a fresh store");
  } else if (errno != ENOENT) {
    e = path + ": " + Errno("cannot look for the store");
    StoreLog(e);
    return nullptr;
  }

  if (!CreateFresh(path, &why)) {
    e = path + ": no store can be made: " + why;
    StoreLog(e);
    return nullptr;
  }
  auto [v, store] = tryOpen(&why);
  if (v != Verdict::Ok) {
    e = path + ": the fresh store " + why;
    StoreLog(e);
    return nullptr;
  }
  return std::move(store);
}

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) rc = Exec(db, kCreateTable);
  std::string why;
  if (rc != SQLITE_OK) {
    StoreLog("cannot make an in-memory store (" + DbError(db, rc) + ")");
    sqlite3_close(db);
    return nullptr;
  }
  std::unique_ptr<PrefsStore> store(new PrefsStore(db, ":memory:"));
  if (!store->Prepare(&why)) {
    StoreLog("cannot make an in-memory store (" + why + ")");
    return nullptr;
  }
  return store;
}

void PrefsStore::Write(sqlite3_stmt* stmt, const std::string& what, const std::string& key) {
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_DONE) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    lastError_.clear();
    return;
  }
  lastError_ = what + (key.empty() && stmt == delAll_ ? "" : " \"" + key + "\"") + " in " + path_ + " failed: " +
               DbError(db_, rc);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  StoreLog(lastError_);
}

void PrefsStore::SetInt(const std::string& key, int value) {
  std::lock_guard<std::mutex> lock(mu_);
  sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(set_, 2, kTypeInt);
  sqlite3_bind_int64(set_, 3, value);
  Write(set_, "saving", key);
}

void PrefsStore::SetFloat(const std::string& key, float value) {
  std::lock_guard<std::mutex> lock(mu_);
  sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(set_, 2, kTypeFloat);
  // SQLite turns NaN into NULL anyway; a NULL float reads back as NaN.
  if (std::isnan(value))
    sqlite3_bind_null(set_, 3);
  else
    sqlite3_bind_double(set_, 3, value);
  Write(set_, "saving", key);
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(mu_);
  sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(set_, 2, kTypeString);
  sqlite3_bind_text(set_, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  Write(set_, "saving", key);
}

std::optional<PrefValue> PrefsStore::GetLocked(const std::string& key) const {
  sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  std::optional<PrefValue> out;
  int rc = sqlite3_step(get_);
  if (rc == SQLITE_ROW) {
    PrefValue v;
    switch (sqlite3_column_int(get_, 0)) {
      case kTypeInt:
        v.type = PrefValue::Type::Int;
        v.i = sqlite3_column_int64(get_, 1);
        out = v;
        break;
      case kTypeFloat:
        v.type = PrefValue::Type::Float;
        v.f = sqlite3_column_type(get_, 1) == SQLITE_NULL ? std::nan("") : sqlite3_column_double(get_, 1);
        out = v;
        break;
      case kTypeString: {
        v.type = PrefValue::Type::String;
        const unsigned char* t = sqlite3_column_text(get_, 1);
        if (t) v.s.assign(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(get_, 1)));
        out = std::move(v);
        break;
      }
      default:  // not written by this code; treat as absent
        break;
    }
  } else if (rc != SQLITE_DONE) {
    StoreLog("reading \"" + key + "\" from " + path_ + " failed: " + DbError(db_, rc));
  }
  sqlite3_reset(get_);
  sqlite3_clear_bindings(get_);
  return out;
}

std::optional<PrefValue> PrefsStore::Get(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mu_);
  return GetLocked(key);
}

int PrefsStore::GetInt(const std::string& key, int def) const {
  std::lock_guard<std::mutex> lock(mu_);
  std::optional<PrefValue> v = GetLocked(key);
  if (!v || v->type != PrefValue::Type::Int || v->i < INT_MIN || v->i > INT_MAX) return def;
  return static_cast<int>(v->i);
}

float PrefsStore::GetFloat(const std::string& key, float def) const {
  std::lock_guard<std::mutex> lock(mu_);
  std::optional<PrefValue> v = GetLocked(key);
  if (!v || v->type != PrefValue::Type::Float) return def;
  return static_cast<float>(v->f);
}

std::string PrefsStore::GetString(const std::string& key, const std::string& def) const {
  std::lock_guard<std::mutex> lock(mu_);
  std::optional<PrefValue> v = GetLocked(key);
  if (!v || v->type != PrefValue::Type::String) return def;
  return std::move(v->s);
}

bool PrefsStore::HasKey(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mu_);
  sqlite3_bind_text(has_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  int rc = sqlite3_step(has_);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    StoreLog("looking for \"" + key + "\" in " + path_ + " failed: " + DbError(db_, rc));
  sqlite3_reset(has_);
  sqlite3_clear_bindings(has_);
  return rc == SQLITE_ROW;
}

void PrefsStore::DeleteKey(const std::string& key) {
  std::lock_guard<std::mutex> lock(mu_);
  sqlite3_bind_text(del_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  Write(del_, "deleting", key);
}

void PrefsStore::DeleteAll() {
  std::lock_guard<std::mutex> lock(mu_);
  Write(delAll_, "deleting every key", "");
}

std::vector<std::string> PrefsStore::Keys() const {
  std::lock_guard<std::mutex> lock(mu_);
  std::vector<std::string> keys;
  int rc;
  while ((rc = sqlite3_step(keys_)) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(keys_, 0);
    keys.emplace_back(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(sqlite3_column_bytes(keys_, 0)));
  }
  if (rc != SQLITE_DONE) StoreLog("listing the keys of " + path_ + " failed: " + DbError(db_, rc));
  sqlite3_reset(keys_);
  return keys;
}

const std::string& PrefsStore::path() const { return path_; }

const std::string& PrefsStore::lastError() const { return lastError_; }

namespace {
std::mutex gCurrentMu;
std::unique_ptr<PrefsStore> gCurrent;
}  // namespace

namespace Prefs {

void Install(std::unique_ptr<PrefsStore> store) {
  std::unique_ptr<PrefsStore> old;
  {
    std::lock_guard<std::mutex> lock(gCurrentMu);
    old = std::move(gCurrent);
    gCurrent = std::move(store);
  }
}

PrefsStore& Current() {
  std::lock_guard<std::mutex> lock(gCurrentMu);
  if (!gCurrent) {
    gCurrent = PrefsStore::OpenInMemory();
    if (!gCurrent) {
      StoreLog("out of memory: no preferences store at all");
      std::abort();
    }
  }
  return *gCurrent;
}

void SetInt(const std::string& key, int value) { Current().SetInt(key, value); }
int GetInt(const std::string& key, int def) { return Current().GetInt(key, def); }
void SetFloat(const std::string& key, float value) { Current().SetFloat(key, value); }
float GetFloat(const std::string& key, float def) { return Current().GetFloat(key, def); }
void SetString(const std::string& key, const std::string& value) { Current().SetString(key, value); }
std::string GetString(const std::string& key, const std::string& def) { return Current().GetString(key, def); }
bool HasKey(const std::string& key) { return Current().HasKey(key); }
void DeleteKey(const std::string& key) { Current().DeleteKey(key); }
void DeleteAll() { Current().DeleteAll(); }

}  // namespace Prefs

std::string DefaultDataDir() {
  std::string base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') {  // relative values are to be ignored
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    std::string h = home && home[0] ? home : "";
    if (h.empty()) {
      if (const passwd* pw = ::getpwuid(::getuid())) h = pw->pw_dir ? pw->pw_dir : "";
    }
    if (h.empty()) {
      StoreLog("neither XDG_DATA_HOME nor HOME is set; using the current folder");
      h = ".";
    }
    base = h + "/.local/share";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string dir = base + "/trackside/";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) StoreLog("cannot create the data folder " + dir + ": " + ec.message());
  return dir;
}

}  // namespace ts
