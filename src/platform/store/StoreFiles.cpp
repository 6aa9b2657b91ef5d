/*
 * Handles the store as plain files, outside SQLite: naming, moving, syncing and removing the main
 * file together with its sidecars, plus a lock that keeps two games out of one data folder. Moves
 * go through a free-name search, then renames, then a directory sync, so damaged data is kept
 * under a new name and the change survives a power cut. Failure texts are built from errno, so
 * they must be made before another call changes it.
 */
#include "platform/store/StoreFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/BuildSettings.h"
#include "platform/engine/Log.h"
#include "platform/store/Prefs.h"

namespace ts::storefiles {

const char* const kSidecars[3] = {"-wal", "-shm", "-journal"};

void StoreLog(const std::string& msg) { LogWarning("store", msg); }

// Uses lstat so that a dangling link counts as present. On false, errno still tells "not there"
// (ENOENT) from "could not look", and PrefsStore::Open relies on that.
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

std::string Errno(const std::string& what) { return what + " (" + std::strerror(errno) + ")"; }

// A rename or link lives in the directory, so syncing the file alone does not make its name
// durable. This is best effort: failures go unreported.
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

// Scratch files never hold progress: the store only exists once renamed into place.
void RemoveStaleScratch(const std::string& path) {
  std::string dir = ParentDir(path);
  // Without a slash, npos + 1 wraps to 0 and the whole path is the name: "prefs" gives
  // "prefs.new-".
  std::string prefix = path.substr(path.find_last_of('/') + 1) + ".new-";
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    char* end = nullptr;
    long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
    // A '-' may follow the number so sidecars match too: "prefs.new-123-wal" yields pid 123.
    if (end == name.c_str() + prefix.size() || (*end != '\0' && *end != '-')) continue;
    if (pid <= 0 || pid == ::getpid()) continue;
    // Signal 0 only probes. EPERM also means the process exists, so just ESRCH proves it gone.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // its maker is still alive
    ::unlink((dir + "/" + name).c_str());
  }
  ::closedir(d);
}

std::string FreeName(const std::string& path, const std::string& tag) {
  for (int n = 1; n < 100000; ++n) {
    std::string cand = path + "." + tag + "-" + std::to_string(n);
    bool taken = Exists(cand);
    // A leftover sidecar also makes a name taken; otherwise SQLite could pair it with the file
    // moved there.
    for (const char* s : kSidecars) taken = taken || Exists(cand + s);
    if (!taken) return cand;
  }
  return "";
}

bool MoveAside(const std::string& path, const std::string& tag, std::string* dest, std::string* why) {
  std::string cand = FreeName(path, tag);
  if (cand.empty()) {
    *why = "no free name for it";
    return false;
  }
  if (std::rename(path.c_str(), cand.c_str()) != 0) {
    *why = Errno("cannot rename it to " + cand);
    return false;
  }
  // Each sidecar keeps its suffix, so SQLite still finds the WAL, and the commits in it, beside
  // the renamed file.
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

std::string MoveOrphanSidecars(const std::string& path) {
  if (Exists(path)) return "";
  std::string done;
  std::string cand;
  for (const char* s : kSidecars) {
    if (!Exists(path + s)) continue;
    // Chosen once, so all the orphans share one base name and stay together.
    if (cand.empty()) cand = FreeName(path, "orphan");
    if (cand.empty()) return "cannot find a free name to move " + path + s + " aside";
    if (std::rename((path + s).c_str(), (cand + s).c_str()) != 0) {
      // Never replay it: remove it if it cannot be moved.
      ::unlink((path + s).c_str());
      done += (done.empty() ? "" : "; ") + Errno("removed " + path + s + " that could not be moved");
      continue;
    }
    done += (done.empty() ? "" : "; ") + std::string("kept ") + path + s + " as " + cand + s;
  }
  if (!done.empty()) SyncDir(ParentDir(path));
  return done;
}

}  // namespace ts::storefiles

// ---------------------------------------------------------------- folder lock

namespace ts {

std::unique_ptr<DataDirLock> DataDirLock::Acquire(const std::string& dir, std::string* err) {
  std::string path = (dir.empty() || dir.back() == '/' ? dir : dir + "/") + build::AppFolder() + ".lock";
  // Opened without O_TRUNC, since the file may hold the running game's process number.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    *err = storefiles::Errno("cannot open the lock file " + path);
    return nullptr;
  }
  // The kernel drops a flock when its holder dies, so a leftover lock file blocks nobody.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved because pread and close may overwrite errno.
    int why = errno;
    char buf[32] = {};
    ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    std::string pid = n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    ::close(fd);
    if (why == EWOULDBLOCK) {
      bool digits = !pid.empty() && pid.find_first_not_of("0123456789") == std::string::npos;
      *err = std::string("another ") + build::AppName() + " game is already using the data folder " + dir +
             (digits ? " (process " + pid + ")" : "") + "; close it first, or give this one its own --data-dir";
    } else {
      errno = why;
      *err = storefiles::Errno("cannot lock the data folder " + dir);
    }
    return nullptr;
  }
  // Who holds it, for the second game's message; the lock itself is the flock.
  std::string me = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    ssize_t w = ::pwrite(fd, me.data(), me.size(), 0);
    (void)w;  // without it only the message loses its process number
  }
  return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
}

// Closing the descriptor releases the lock; the file itself stays for the next start.
DataDirLock::~DataDirLock() { ::close(fd_); }

}  // namespace ts
