// The SQLite side of the store: opening and checking the file, creating a
// fresh one, reading rows and writing through with retries.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "platform/engine/Log.h"
#include "platform/store/Prefs.h"
#include "platform/store/StoreFiles.h"
#include "platform/store/StoredValue.h"

namespace ts {

using namespace storefiles;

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

// Upsert rather than replace: a newer game's extra columns survive our writes.
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type=excluded.type, value=excluded.value";

// A failed write is tried this many times before it is held for later.
constexpr int kWriteAttempts = 3;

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
    case SQLITE_DONE: return Verdict::Ok;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_PERM:
    case SQLITE_AUTH: return Verdict::Bad;
    case SQLITE_IOERR:
      return rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ ? Verdict::Bad : Verdict::Transient;
    case SQLITE_CANTOPEN:
      switch (sysErrno) {
        case EACCES:
        case EPERM:
        case EISDIR:
        case ELOOP:
        case ENXIO:
        case ENODEV: return Verdict::Bad;
        default: return Verdict::Transient;
      }
    default: return Verdict::Transient;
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

// What the player is told: the plain reason first, SQLite's words after.
std::string Plain(sqlite3* db, int rc) {
  int sys = db ? sqlite3_system_errno(db) : 0;
  switch (rc & 0xff) {
    case SQLITE_FULL: return "the disk is full";
    case SQLITE_READONLY: return "it is read-only";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "another program holds it locked";
    case SQLITE_PERM: return "permission denied";
    case SQLITE_CANTOPEN:
      if (sys == EACCES || sys == EPERM) return "permission denied";
      if (sys == EROFS) return "it is on a read-only file system";
      return "it cannot be opened";
    case SQLITE_IOERR:
      if (sys == ENOSPC || sys == EDQUOT || sys == EFBIG) return "the disk is full";
      if (sys == EROFS) return "it is on a read-only file system";
      if (sys == EACCES || sys == EPERM) return "permission denied";
      return "the disk reported an error";
    default: return "";
  }
}

std::string Reason(sqlite3* db, int rc) {
  std::string plain = Plain(db, rc), raw = DbError(db, rc);
  return plain.empty() ? raw : plain + " (" + raw + ")";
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
    *why = "cannot create " + tmp + ": " + Reason(db, rc);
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

// The prefs table has key (the primary key), type and value; a newer game may
// have added columns, which are kept and ignored.
bool HasExpectedShape(sqlite3* db, int* rc, std::string* extra) {
  sqlite3_stmt* st = nullptr;
  *rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", -1, &st, nullptr);
  if (*rc != SQLITE_OK) return false;
  bool key = false, type = false, value = false, otherPk = false;
  while ((*rc = sqlite3_step(st)) == SQLITE_ROW) {
    const char* n = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    std::string name = n ? n : "";
    int pk = sqlite3_column_int(st, 1);
    if (name == "key") key = pk == 1;
    else if (name == "type") type = true;
    else if (name == "value") value = true;
    else *extra += (extra->empty() ? "" : ", ") + name;
    if (pk != 0 && name != "key") otherPk = true;
  }
  sqlite3_finalize(st);
  if (*rc != SQLITE_DONE) return false;
  *rc = SQLITE_OK;
  return key && type && value && !otherPk;
}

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
    *why = "cannot be opened: " + Reason(db, rc);
    return Classify(db, rc);
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  std::string verdict;
  rc = QueryText(db, "PRAGMA quick_check", &verdict);
  if (rc != SQLITE_OK) {
    *why = "cannot be read: " + Reason(db, rc);
    return Classify(db, rc);
  }
  if (verdict != "ok") {
    *why = "failed its integrity check (" + verdict + ")";
    return Verdict::Bad;
  }
  std::string extra;
  if (!HasExpectedShape(db, &rc, &extra)) {
    if (rc != SQLITE_OK) {
      *why = "cannot be read: " + Reason(db, rc);
      return Classify(db, rc);
    }
    *why = "is not a preferences store (no prefs table of the expected shape)";
    return Verdict::Bad;
  }
  if (!extra.empty())
    StoreLog(path + " comes from a newer game (extra columns: " + Excerpt(extra) + "); reading it, keeping them");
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
    *why = "cannot be set up: " + Reason(db, rc);
    return Classify(db, rc);
  }
  if (sqlite3_db_readonly(db, "main") == 1) StoreLog(path + " is read-only: progress will not be saved");

  return Verdict::Ok;
}

}  // namespace

// Everything the store holds: the open file, its statements, the writes not
// yet on disk. Every public call takes mu_ and forwards here.
class PrefsStore::Impl {
 public:
  Impl(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  bool Prepare(std::string* err);
  bool readOnly() const;
  // One write: the pending value (nullopt deletes), tried now and kept for retry if it fails.
  void Put(const std::string& key, std::optional<PrefValue> value);
  void DeleteAll();
  bool RetryUnsaved();
  bool savingFails() const;
  size_t unsavedCount() const;
  std::vector<std::string> keptCopies() const;
  std::optional<PrefValue> Get(const std::string& key) const;
  template <class T>
  T GetTyped(const std::string& key, StoredWant want, const T& def) const;
  bool HasKey(const std::string& key) const;
  std::vector<std::string> Keys() const;

  sqlite3* db_ = nullptr;
  std::string path_;
  std::string lastError_;
  // Keys whose stored value no getter could keep whole; a copy of the store is kept before one is overwritten.
  mutable std::set<std::string> keepKeys_;

 private:
  struct Row {
    long long type = 0;
    StoredCell cell;
  };
  bool Apply(const std::string& key, const std::optional<PrefValue>& value, std::string* err);
  bool ApplyAll(std::string* err);
  bool FlushLocked();
  void KeepCopyBeforeOverwrite(const std::string& key);
  std::optional<PrefValue> GetLocked(const std::string& key) const;
  bool ReadRow(const std::string& key, Row* row) const;
  template <class T>
  std::optional<T> Typed(const std::string& key, StoredWant want) const;
  void Note(const std::string& key, const std::string& finding, bool keep) const;

  // Unsaved writes, in memory until a retry gets them on disk.
  std::map<std::string, std::optional<PrefValue>> pending_;
  bool pendingDeleteAll_ = false;
  mutable std::set<std::string> noted_;  // findings already logged
  std::vector<std::string> kept_;
  // Prepared once, reset after every use.
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* has_ = nullptr;
  sqlite3_stmt* del_ = nullptr;
  sqlite3_stmt* delAll_ = nullptr;
  sqlite3_stmt* keys_ = nullptr;
  mutable std::mutex mu_;
};

PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PrefsStore::~PrefsStore() = default;

PrefsStore::Impl::~Impl() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (!pending_.empty() || pendingDeleteAll_) {
      FlushLocked();
      if (!pending_.empty() || pendingDeleteAll_)
        StoreLog(std::to_string(pending_.size()) + " change(s) could not be saved to " + path_ + ": " + lastError_);
    }
  }
  for (sqlite3_stmt* s : {get_, set_, has_, del_, delAll_, keys_}) sqlite3_finalize(s);
  sqlite3_close(db_);
}

bool PrefsStore::Impl::Prepare(std::string* err) {
  struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } list[] = {
      {&get_, "SELECT type, value FROM prefs WHERE key=?1"},
      {&set_, kUpsert},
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
StoredCell CellOf(sqlite3_stmt* st, int col) {
  StoredCell c;
  switch (sqlite3_column_type(st, col)) {
    case SQLITE_INTEGER:
      c.kind = StoredCell::Kind::Integer;
      c.i = sqlite3_column_int64(st, col);
      break;
    case SQLITE_FLOAT:
      c.kind = StoredCell::Kind::Real;
      c.f = sqlite3_column_double(st, col);
      break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      c.kind = sqlite3_column_type(st, col) == SQLITE_TEXT ? StoredCell::Kind::Text : StoredCell::Kind::Blob;
      const void* p = c.kind == StoredCell::Kind::Text ? static_cast<const void*>(sqlite3_column_text(st, col))
                                                       : sqlite3_column_blob(st, col);
      if (p) c.bytes.assign(static_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(st, col)));
      break;
    }
    default: c.kind = StoredCell::Kind::Null; break;
  }
  return c;
}

// Rows that no getter keeps whole, found when the store opens (so the copy is
// made even for a key the game writes before it reads).
void ScanRows(sqlite3* db, const std::string& path, std::set<std::string>* keep) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) return;
  int odd = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    StoredCell k = CellOf(st, 0);
    long long type = sqlite3_column_int64(st, 1);
    if (sqlite3_column_type(st, 1) != SQLITE_INTEGER) type = -1;
    StoredCell c = CellOf(st, 2);
    StoredReading r = ReadStored(type, c, NaturalKind(type, c));
    if (!r.keep) continue;
    keep->insert(k.bytes);
    if (++odd <= 20) StoreLog(path + ": \"" + Excerpt(k.bytes) + "\" holds " + r.finding);
  }
  if (odd > 20) StoreLog(path + ": " + std::to_string(odd - 20) + " more unusual value(s)");
  sqlite3_finalize(st);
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
  // Left by a creation cut short: never progress, and they pile up.
  RemoveStaleScratch(path);

  auto tryOpen = [&](std::string* why) -> std::pair<Verdict, std::unique_ptr<PrefsStore>> {
    sqlite3* db = nullptr;
    Verdict v = OpenChecked(path, &db, why);
    if (v != Verdict::Ok) {
      sqlite3_close(db);
      return {v, nullptr};
    }
    auto impl = std::make_unique<Impl>(db, path);
    if (!impl->Prepare(why)) return {Verdict::Transient, nullptr};
    ScanRows(db, path, &impl->keepKeys_);
    return {Verdict::Ok, std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)))};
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
    if (!MoveAside(path, "corrupt", &dest, &moveWhy)) {
      e = path + " " + why + ", and it cannot be moved aside: " + moveWhy;
      StoreLog(e);
      return nullptr;
    }
    StoreLog(path + " " + why + "; kept it as " + dest + " and started a fresh store");
  } else if (errno != ENOENT) {
    e = path + ": " + Errno("cannot look for the store");
    StoreLog(e);
    return nullptr;
  } else {
    std::string moved = MoveOrphanSidecars(path);
    if (!moved.empty()) StoreLog(path + " is missing but its journal was there: " + moved);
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
  auto impl = std::make_unique<Impl>(db, ":memory:");
  if (!impl->Prepare(&why)) {
    StoreLog("cannot make an in-memory store (" + why + ")");
    return nullptr;
  }
  return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
}

bool PrefsStore::Impl::readOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }

// ---------------------------------------------------------------- writing

bool PrefsStore::Impl::Apply(const std::string& key, const std::optional<PrefValue>& value, std::string* err) {
  sqlite3_stmt* st = value ? set_ : del_;
  sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (value) {
    switch (value->type) {
      case PrefValue::Type::Int:
        sqlite3_bind_int(st, 2, static_cast<int>(kStoredInt));
        sqlite3_bind_int64(st, 3, value->i);
        break;
      case PrefValue::Type::Float:
        sqlite3_bind_int(st, 2, static_cast<int>(kStoredFloat));
        // SQLite turns NaN into NULL anyway; a NULL float reads back as NaN.
        if (std::isnan(value->f)) sqlite3_bind_null(st, 3);
        else sqlite3_bind_double(st, 3, value->f);
        break;
      case PrefValue::Type::String:
        sqlite3_bind_int(st, 2, static_cast<int>(kStoredString));
        sqlite3_bind_text(st, 3, value->s.data(), static_cast<int>(value->s.size()), SQLITE_STATIC);
        break;
    }
  }
  int rc = sqlite3_step(st);
  if (rc != SQLITE_DONE)
    *err = std::string(value ? "saving" : "deleting") + " \"" + Excerpt(key) + "\" in " + path_ +
           " failed: " + Reason(db_, rc);
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  return rc == SQLITE_DONE;
}

bool PrefsStore::Impl::ApplyAll(std::string* err) {
  if (pendingDeleteAll_) {
    int rc = sqlite3_step(delAll_);
    sqlite3_reset(delAll_);
    if (rc != SQLITE_DONE) {
      *err = "deleting every key in " + path_ + " failed: " + Reason(db_, rc);
      return false;
    }
    pendingDeleteAll_ = false;
  }
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (!Apply(it->first, it->second, err)) return false;
    it = pending_.erase(it);
  }
  return true;
}

bool PrefsStore::Impl::FlushLocked() {
  const bool wasFailing = !lastError_.empty();
  std::string err;
  // Busy waits are already inside each step; a short pause between attempts
  // lets a writer that just took the lock finish.
  const int attempts = wasFailing ? 1 : kWriteAttempts;
  for (int a = 0; a < attempts; ++a) {
    if (a > 0) sqlite3_sleep(20 * a);
    err.clear();
    if (ApplyAll(&err)) {
      if (wasFailing) StoreLog("saving to " + path_ + " works again; every held change is saved");
      lastError_.clear();
      return true;
    }
  }
  if (err != lastError_) StoreLog(err + "; the change is kept in memory and saving is retried");
  lastError_ = err;
  return false;
}

void PrefsStore::Impl::KeepCopyBeforeOverwrite(const std::string& key) {
  if (keepKeys_.empty() || (!key.empty() && !keepKeys_.count(key))) return;
  std::string dest = FreeName(path_, "kept");
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db_, "VACUUM INTO ?1", -1, &st, nullptr);
  if (rc == SQLITE_OK && !dest.empty()) {
    sqlite3_bind_text(st, 1, dest.c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(st);
  }
  sqlite3_finalize(st);
  if (!dest.empty() && rc == SQLITE_DONE) {
    SyncFile(dest);
    SyncDir(ParentDir(dest));
    kept_.push_back(dest);
    StoreLog("kept a copy of " + path_ + " as " + dest + " before overwriting \"" +
             Excerpt(key.empty() ? *keepKeys_.begin() : key) + "\", whose stored value could not be read as it is");
    keepKeys_.clear();  // the copy holds them all
  } else {
    // Usually the disk is full, and then the write itself fails and is held too.
    StoreLog("cannot keep a copy of " + path_ + " before overwriting \"" + Excerpt(key) + "\" (" + Reason(db_, rc) +
             ")");
  }
}

void PrefsStore::Impl::Put(const std::string& key, std::optional<PrefValue> value) {
  std::lock_guard<std::mutex> lock(mu_);
  if (path_ != ":memory:") KeepCopyBeforeOverwrite(key);
  pending_[key] = std::move(value);
  FlushLocked();
}

void PrefsStore::SetInt(const std::string& key, int value) {
  PrefValue v;
  v.type = PrefValue::Type::Int;
  v.i = value;
  impl_->Put(key, v);
}

void PrefsStore::SetFloat(const std::string& key, float value) {
  PrefValue v;
  v.type = PrefValue::Type::Float;
  v.f = value;
  impl_->Put(key, v);
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
  PrefValue v;
  v.type = PrefValue::Type::String;
  v.s = value;
  impl_->Put(key, v);
}

void PrefsStore::DeleteKey(const std::string& key) { impl_->Put(key, std::nullopt); }

void PrefsStore::Impl::DeleteAll() {
  std::lock_guard<std::mutex> lock(mu_);
  if (path_ != ":memory:") KeepCopyBeforeOverwrite("");
  pending_.clear();
  pendingDeleteAll_ = true;
  FlushLocked();
}

bool PrefsStore::Impl::RetryUnsaved() {
  std::lock_guard<std::mutex> lock(mu_);
  if (pending_.empty() && !pendingDeleteAll_) return true;
  return FlushLocked();
}

bool PrefsStore::Impl::savingFails() const {
  std::lock_guard<std::mutex> lock(mu_);
  return !pending_.empty() || pendingDeleteAll_;
}

size_t PrefsStore::Impl::unsavedCount() const {
  std::lock_guard<std::mutex> lock(mu_);
  return pending_.size() + (pendingDeleteAll_ ? 1 : 0);
}

std::vector<std::string> PrefsStore::Impl::keptCopies() const {
  std::lock_guard<std::mutex> lock(mu_);
  return kept_;
}

// ---------------------------------------------------------------- reading

bool PrefsStore::Impl::ReadRow(const std::string& key, Row* row) const {
  sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  int rc = sqlite3_step(get_);
  bool found = rc == SQLITE_ROW;
  if (found) {
    row->type = sqlite3_column_type(get_, 0) == SQLITE_INTEGER ? sqlite3_column_int64(get_, 0) : -1;
    row->cell = CellOf(get_, 1);
  } else if (rc != SQLITE_DONE) {
    StoreLog("reading \"" + Excerpt(key) + "\" from " + path_ + " failed: " + Reason(db_, rc));
  }
  sqlite3_reset(get_);
  sqlite3_clear_bindings(get_);
  return found;
}

void PrefsStore::Impl::Note(const std::string& key, const std::string& finding, bool keep) const {
  if (keep) keepKeys_.insert(key);
  if (noted_.insert(key + '\n' + finding).second)
    StoreLog(path_ + ": \"" + Excerpt(key) + "\" holds " + finding +
             (keep ? "; the stored value is kept until the game writes this key, and copied aside first" : ""));
}

std::optional<PrefValue> PrefsStore::Impl::GetLocked(const std::string& key) const {
  if (pendingDeleteAll_ || pending_.count(key)) {
    auto it = pending_.find(key);
    if (it == pending_.end()) return std::nullopt;
    return it->second;
  }
  Row row;
  if (!ReadRow(key, &row)) return std::nullopt;
  StoredWant kind = NaturalKind(row.type, row.cell);
  StoredReading r = ReadStored(row.type, row.cell, kind);
  if (!r.ok) {
    // Shown as text so a print still says what is there.
    r = ReadStored(kStoredString, row.cell, StoredWant::String);
    if (!r.ok) return std::nullopt;
    kind = StoredWant::String;
  }
  PrefValue v;
  v.type = kind == StoredWant::Int     ? PrefValue::Type::Int
           : kind == StoredWant::Float ? PrefValue::Type::Float
                                       : PrefValue::Type::String;
  v.i = r.i;
  v.f = r.f;
  v.s = std::move(r.s);
  return v;
}

std::optional<PrefValue> PrefsStore::Impl::Get(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mu_);
  return GetLocked(key);
}

template <class T>
std::optional<T> PrefsStore::Impl::Typed(const std::string& key, StoredWant want) const {
  StoredReading r;
  auto pit = pending_.find(key);
  if (pendingDeleteAll_ || pit != pending_.end()) {
    if (pit == pending_.end() || !pit->second) return std::nullopt;
    const PrefValue& p = *pit->second;
    StoredCell c;
    long long type = kStoredInt;
    if (p.type == PrefValue::Type::Int) {
      c.kind = StoredCell::Kind::Integer;
      c.i = p.i;
    } else if (p.type == PrefValue::Type::Float) {
      c.kind = std::isnan(p.f) ? StoredCell::Kind::Null : StoredCell::Kind::Real;
      c.f = p.f;
      type = kStoredFloat;
    } else {
      c.kind = StoredCell::Kind::Text;
      c.bytes = p.s;
      type = kStoredString;
    }
    r = ReadStored(type, c, want);
  } else {
    Row row;
    if (!ReadRow(key, &row)) return std::nullopt;
    r = ReadStored(row.type, row.cell, want);
    if (!r.finding.empty()) Note(key, r.finding, r.keep || !r.ok);
  }
  if (!r.ok) return std::nullopt;
  if constexpr (std::is_same_v<T, int>) return static_cast<int>(r.i);
  else if constexpr (std::is_same_v<T, float>) return static_cast<float>(r.f);
  else return std::move(r.s);
}

template <class T>
T PrefsStore::Impl::GetTyped(const std::string& key, StoredWant want, const T& def) const {
  std::lock_guard<std::mutex> lock(mu_);
  return Typed<T>(key, want).value_or(def);
}

bool PrefsStore::Impl::HasKey(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mu_);
  if (pendingDeleteAll_ || pending_.count(key)) {
    auto it = pending_.find(key);
    return it != pending_.end() && it->second.has_value();
  }
  sqlite3_bind_text(has_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  int rc = sqlite3_step(has_);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    StoreLog("looking for \"" + Excerpt(key) + "\" in " + path_ + " failed: " + Reason(db_, rc));
  sqlite3_reset(has_);
  sqlite3_clear_bindings(has_);
  return rc == SQLITE_ROW;
}

std::vector<std::string> PrefsStore::Impl::Keys() const {
  std::lock_guard<std::mutex> lock(mu_);
  std::set<std::string> keys;
  if (!pendingDeleteAll_) {
    int rc;
    while ((rc = sqlite3_step(keys_)) == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(keys_, 0);
      keys.emplace(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(sqlite3_column_bytes(keys_, 0)));
    }
    if (rc != SQLITE_DONE) StoreLog("listing the keys of " + path_ + " failed: " + Reason(db_, rc));
    sqlite3_reset(keys_);
  }
  for (auto& [k, v] : pending_) {
    if (v) keys.insert(k);
    else keys.erase(k);
  }
  return {keys.begin(), keys.end()};
}

// ---------------------------------------------------------------- the public face

int PrefsStore::GetInt(const std::string& key, int def) const { return impl_->GetTyped(key, StoredWant::Int, def); }
float PrefsStore::GetFloat(const std::string& key, float def) const {
  return impl_->GetTyped(key, StoredWant::Float, def);
}
std::string PrefsStore::GetString(const std::string& key, const std::string& def) const {
  return impl_->GetTyped(key, StoredWant::String, def);
}
std::optional<PrefValue> PrefsStore::Get(const std::string& key) const { return impl_->Get(key); }
bool PrefsStore::HasKey(const std::string& key) const { return impl_->HasKey(key); }
void PrefsStore::DeleteAll() { impl_->DeleteAll(); }
std::vector<std::string> PrefsStore::Keys() const { return impl_->Keys(); }
bool PrefsStore::readOnly() const { return impl_->readOnly(); }
bool PrefsStore::savingFails() const { return impl_->savingFails(); }
size_t PrefsStore::unsavedCount() const { return impl_->unsavedCount(); }
bool PrefsStore::RetryUnsaved() { return impl_->RetryUnsaved(); }
std::vector<std::string> PrefsStore::keptCopies() const { return impl_->keptCopies(); }
const std::string& PrefsStore::path() const { return impl_->path_; }
const std::string& PrefsStore::lastError() const { return impl_->lastError_; }

}  // namespace ts
