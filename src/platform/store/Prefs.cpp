// The store the game uses, and where it lives.
#include "platform/store/Prefs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "platform/BuildSettings.h"
#include "platform/engine/Log.h"
#include "platform/store/StoreFiles.h"

namespace ts {

using storefiles::StoreLog;

namespace {
// Guards the pointer only. Current releases it before returning, so calls on the store itself run
// outside this lock.
std::mutex gCurrentMu;
std::unique_ptr<PrefsStore> gCurrent;
}  // namespace

namespace Prefs {

void Install(std::unique_ptr<PrefsStore> store) {
  // Declared outside the locked block so that the old store is destroyed after the lock is
  // released; closing it holds up no other caller.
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
    // Also reached after Install(nullptr): the next use then starts with an empty store that lives
    // in memory.
    gCurrent = PrefsStore::OpenInMemory();
    if (!gCurrent) {
      StoreLog("out of memory: no preferences store at all");
      // A reference cannot be null, so there is nothing to return here.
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

bool SavingFails() { return Current().savingFails(); }

std::string SavingProblem() {
  const std::string& e = Current().lastError();
  // These phrases are searched for inside the store's longer error message, so they must match its
  // wording. A message with none of them gets the general sentence below, and no error gives an
  // empty string.
  for (const char* plain : {"the disk is full", "it is read-only", "another program holds it locked",
                            "permission denied", "it is on a read-only file system", "the disk reported an error"})
    if (e.find(plain) != std::string::npos) return plain;
  return e.empty() ? "" : "the save file cannot be written";
}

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
      // The password database is the fallback when HOME is unset or empty. The result points to
      // storage that later calls may overwrite, so it is copied at once.
      if (const passwd* pw = ::getpwuid(::getuid())) h = pw->pw_dir ? pw->pw_dir : "";
    }
    if (h.empty()) {
      StoreLog("neither XDG_DATA_HOME nor HOME is set; using the current folder");
      h = ".";
    }
    base = h + "/.local/share";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  // Trailing slashes are gone by now, so "/data//" gives "/data/", the folder name and a final
  // slash.
  std::string dir = base + "/" + build::AppFolder() + "/";
  std::error_code ec;
  // With an error code this reports failure instead of throwing, and an existing folder is no
  // error. The path is returned even when creation fails.
  std::filesystem::create_directories(dir, ec);
  if (ec) StoreLog("cannot create the data folder " + dir + ": " + ec.message());
  return dir;
}

}  // namespace ts
