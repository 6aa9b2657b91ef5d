// Prefs: the game's saved state as
// one key -> value store in a SQLite file. Every write is on disk before the
// call returns; there is no "save later" step to forget.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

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

  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  int GetInt(const std::string& key, int def = 0) const;       // a key stored with another type reads def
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

 private:
  PrefsStore(sqlite3* db, std::string path);
  bool Prepare(std::string* err);
  void Write(sqlite3_stmt* stmt, const std::string& what, const std::string& key);
  std::optional<PrefValue> GetLocked(const std::string& key) const;

  sqlite3* db_ = nullptr;
  std::string path_;
  std::string lastError_;
  // Prepared once, reset after every use.
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* has_ = nullptr;
  sqlite3_stmt* del_ = nullptr;
  sqlite3_stmt* delAll_ = nullptr;
  sqlite3_stmt* keys_ = nullptr;
  mutable std::mutex mu_;
};

/// The process-wide store the game uses (set by the app at start; tests set their own).
namespace Prefs {
void Install(std::unique_ptr<PrefsStore> store);  // replaces the current store; references to the old one dangle
PrefsStore& Current();                             // an in-memory store if none was installed

void SetInt(const std::string& key, int value);
int GetInt(const std::string& key, int def = 0);
void SetFloat(const std::string& key, float value);
float GetFloat(const std::string& key, float def = 0);
void SetString(const std::string& key, const std::string& value);
std::string GetString(const std::string& key, const std::string& def = "");
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();
}  // namespace Prefs

/// Per-user data folder: $XDG_DATA_HOME/trackside/, else $HOME/.local/share/trackside/ (created if missing).
/// Ends with '/'.
std::string DefaultDataDir();

}  // namespace ts
