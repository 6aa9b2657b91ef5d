// Helper process for the store tests (not a test itself).
//   count <path>          resume from the stored "counter", then forever: SetInt("counter", i),
//                         SetString("label", StoreLabel(i)), print "i" once both calls returned.
//                         Prints "start" on entry and "ready" once the store is open. Meant to be killed.
//   fill <path> <bytes>   cap the size of any file this process writes at <bytes>, then save
//                         4 KB strings "big<n>" until a write fails, and report what happened.
//   open <path> <bytes>   same cap, then only open the store; print "open <counter>" or "null <error>".
//   check <path>          PRAGMA integrity_check on the file as it lies, then open it as the game does;
//                         print "check <integrity> <counter> <label or ->" (tools/store_soak.sh reads it).
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sqlite3.h>

#include "platform/store/Prefs.h"
#include "platform/store/StoreTestSupport.h"

namespace {

void Say(const std::string& line) {
  std::string s = line + "\n";
  // One write per line: a line in the pipe means the calls before it returned.
  if (write(1, s.data(), s.size()) != static_cast<ssize_t>(s.size())) std::exit(4);
}

int Count(const std::string& path) {
  Say("start");
  std::string err;
  auto store = ts::PrefsStore::Open(path, &err);
  if (!store) {
    std::fprintf(stderr, "writer: %s\n", err.c_str());
    return 2;
  }
  Say("ready");
  for (long long i = store->GetInt("counter") + 1;; ++i) {
    store->SetInt("counter", static_cast<int>(i));
    store->SetString("label", ts::test::StoreLabel(i));
    if (!store->lastError().empty()) {
      std::fprintf(stderr, "writer: %s\n", store->lastError().c_str());
      return 3;
    }
    Say(std::to_string(i));
  }
}

// Caps the file size, then only opens the store: writing the WAL index fails.
int OpenStarved(const std::string& path, long long cap) {
  signal(SIGXFSZ, SIG_IGN);
  rlimit lim{};
  getrlimit(RLIMIT_FSIZE, &lim);
  lim.rlim_cur = static_cast<rlim_t>(cap);
  if (setrlimit(RLIMIT_FSIZE, &lim) != 0) return 5;
  std::string err;
  auto store = ts::PrefsStore::Open(path, &err);
  Say(store ? "open " + std::to_string(store->GetInt("counter")) : "null " + err);
  return 0;
}

int Fill(const std::string& path, long long cap) {
  std::string err;
  auto store = ts::PrefsStore::Open(path, &err);
  if (!store) {
    std::fprintf(stderr, "writer: %s\n", err.c_str());
    return 2;
  }
  store->SetInt("counter", 7);
  store->SetString("keep", "committed");
  if (!store->lastError().empty()) return 3;

  signal(SIGXFSZ, SIG_IGN);  // turn "file too large" into a failed write() instead of a kill
  rlimit lim{};
  getrlimit(RLIMIT_FSIZE, &lim);
  rlimit capped = lim;
  capped.rlim_cur = static_cast<rlim_t>(cap);
  if (setrlimit(RLIMIT_FSIZE, &capped) != 0) return 5;

  int n = 0;
  for (; n < 10000; ++n) {
    store->SetString("big" + std::to_string(n), std::string(4000, static_cast<char>('a' + n % 26)));
    if (!store->lastError().empty()) break;
    Say("ok " + std::to_string(n));
  }
  Say("fail " + std::to_string(n) + " " + store->lastError());
  Say("after " + std::to_string(store->GetInt("counter")) + " " + store->GetString("keep") + " " +
      (store->HasKey("big" + std::to_string(n)) ? "has-failed-key" : "no-failed-key"));

  setrlimit(RLIMIT_FSIZE, &lim);
  store->SetInt("counter", 8);
  Say("recovered " + std::string(store->lastError().empty() ? "clean" : store->lastError()));
  return 0;
}

int Check(const std::string& path) {
  std::string integrity = "missing";
  sqlite3* db = nullptr;
  if (access(path.c_str(), F_OK) == 0 &&
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    integrity = "unreadable";
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      integrity = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  for (char& c : integrity)
    if (c == ' ' || c == '\n') c = '_';
  std::string err;
  auto store = ts::PrefsStore::Open(path, &err);
  if (!store) {
    Say("check " + integrity + " null");
    return 2;
  }
  const std::string label = store->GetString("label");
  Say("check " + integrity + " " + std::to_string(store->GetInt("counter")) + " " + (label.empty() ? "-" : label));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "count") == 0) return Count(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "fill") == 0) return Fill(argv[2], std::atoll(argv[3]));
  if (argc == 4 && std::strcmp(argv[1], "open") == 0) return OpenStarved(argv[2], std::atoll(argv[3]));
  if (argc == 3 && std::strcmp(argv[1], "check") == 0) return Check(argv[2]);
  std::fprintf(stderr, "usage: %s count <path> | fill <path> <bytes> | open <path> <bytes> | check <path>\n", argv[0]);
  return 1;
}
