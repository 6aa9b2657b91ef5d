// The store's files on disk: what sits beside prefs.db (journals, scratch of
// an interrupted creation, copies kept aside), durable renames, and the
// advisory lock that keeps one game per data folder. No SQLite here.
#pragma once

#include <string>

namespace ts::storefiles {

extern const char* const kSidecars[3];  // "-wal", "-shm", "-journal"

bool Exists(const std::string& path);
std::string ParentDir(const std::string& path);
/// `what (strerror(errno))`.
std::string Errno(const std::string& what);
/// A rename or link is only durable once the folder holding it is synced.
void SyncDir(const std::string& dir);
bool SyncFile(const std::string& path);
void UnlinkWithSidecars(const std::string& path);

/// Removes "<path>.new-<pid>[...]" left by creations whose process is gone.
void RemoveStaleScratch(const std::string& path);
/// Moves `path` and its journal files to the first free "<path>.<tag>-<n>".
bool MoveAside(const std::string& path, const std::string& tag, std::string* dest, std::string* why);
/// A -wal or -shm with no main file beside it belongs to a store that is gone:
/// replayed into a fresh store it would resurrect or mix in old pages. Moves
/// them aside ("<path>.orphan-<n>-wal"); returns what was done for the log.
std::string MoveOrphanSidecars(const std::string& path);
/// The first free name "<path>.<tag>-<n>".
std::string FreeName(const std::string& path, const std::string& tag);

/// A warning in the store's log channel.
void StoreLog(const std::string& msg);

}  // namespace ts::storefiles
