// Prefs: the game's saved state as
// one key -> value store in a SQLite file. Every write is on disk before the
// call returns; there is no "save later" step to forget. A write that cannot
// reach the disk is kept in memory, retried, and reported (savingFails()) so
// the player can be told.
//
// Files: Prefs.cpp (this facade and the data folder), SqliteStore.cpp (the
// SQLite store), StoreFiles.cpp (files beside the store, the folder lock),
// StoredValue.cpp (reading rows this code did not write).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ts {

struct PrefValue {
  enum class Type { Int, Float, String } type = Type::Int;
  long long i = 0;
  double f = 0;
  std::string s;
};

/// One open store file. Calls from several threads are serialised; lastError() is only
/// meaningful on the thread that made the failed call.
class PrefsStore {
 public:
  /// Opens (creating if needed) the store file `path`. A corrupt or unreadable file is moved aside
  /// under a new name (`<path>.corrupt-<n>`), a message naming the file and the reason is logged,
  /// and a fresh store is created at `path`. Returns nullptr only if even a fresh store cannot be made (error in *err).
  /// A file held locked by another process is never moved aside: that is nullptr too.
  static std::unique_ptr<PrefsStore> Open(const std::string& path, std::string* err);
  static std::unique_ptr<PrefsStore> OpenInMemory();  // for tests and tools

  /// Another process has the file open: in its error, Open says so. Also what a
  /// read-only file is: it opens (progress shows) and readOnly() is true.
  bool readOnly() const;

  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  /// A value stored as another kind is converted when the meaning is plain ("12", 12.0 read as 12) and
  /// logged; otherwise the getter gives def, logs what it found, and the store is copied aside
  /// ("<path>.kept-<n>") before that key is first overwritten.
  int GetInt(const std::string& key, int def = 0) const;
  float GetFloat(const std::string& key, float def = 0) const;
  std::string GetString(const std::string& key, const std::string& def = "") const;
  std::optional<PrefValue> Get(const std::string& key) const;  // any type, for the headless runner's `print prefs.KEY`
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  std::vector<std::string> Keys() const;  // sorted
  const std::string& path() const;
  /// Message of the last failed write (disk full, read-only...), empty when fine. A failed write is logged and
  /// leaves the previous committed value in place.
  const std::string& lastError() const;
  /// Writes that could not be saved (after retries) are held here and read back from here; each later
  /// write, and RetryUnsaved(), tries them again. While any is held, savingFails() is true.
  bool savingFails() const;
  size_t unsavedCount() const;
  /// Tries the held writes again; true when nothing is left unsaved.
  bool RetryUnsaved();
  /// Copies kept aside by this store (wrong-typed values about to be overwritten).
  std::vector<std::string> keptCopies() const;

 private:
  // The file, its prepared statements and the held writes live behind this
  // wall, so nothing that includes the store sees the database library.
  class Impl;
  explicit PrefsStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

/// The process-wide store the game uses (set by the app at start; tests set their own).
namespace Prefs {
void Install(std::unique_ptr<PrefsStore> store);  // replaces the current store; references to the old one dangle
PrefsStore& Current();                            // an in-memory store if none was installed

void SetInt(const std::string& key, int value);
int GetInt(const std::string& key, int def = 0);
void SetFloat(const std::string& key, float value);
float GetFloat(const std::string& key, float def = 0);
void SetString(const std::string& key, const std::string& value);
std::string GetString(const std::string& key, const std::string& def = "");
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();
/// Whether the installed store is failing to save (for the "progress is not being saved" warning).
bool SavingFails();
/// Short reason of the failing saves ("disk full", "read-only") for the warning.
std::string SavingProblem();
}  // namespace Prefs

/// One game per data folder: an advisory lock on "<dir>/<data folder name>.lock", held
/// while this object lives (the app keeps it for the process's life). The lock
/// goes with the process, so a killed game never leaves the folder locked.
class DataDirLock {
 public:
  /// nullptr when another process holds the folder (or it cannot be locked); *err says which and where.
  static std::unique_ptr<DataDirLock> Acquire(const std::string& dir, std::string* err);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

 private:
  explicit DataDirLock(int fd) : fd_(fd) {}
  int fd_;
};

/// Per-user data folder: $XDG_DATA_HOME/<name>/, else $HOME/.local/share/<name>/ (created if missing), where
/// <name> is the game's data folder name (a build setting).
/// Ends with '/'.
std::string DefaultDataDir();

}  // namespace ts
