// Shared bits of the store tests and their writer helper process.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace ts::test {

/// The string the writer stores next to counter value `i` ("" for 0: nothing written yet).
/// Its length varies so successive commits touch different amounts of the page.
inline std::string StoreLabel(long long i) {
  if (i == 0) return "";
  return "run-" + std::to_string(i) + "-" + std::string(static_cast<size_t>(i % 61), '#');
}

/// A private folder removed with everything in it (permissions restored first).
class StoreTempDir {
 public:
  StoreTempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && base[0] ? base : "/tmp") + "/ts-store-XXXXXX";
    if (mkdtemp(tmpl.data())) path_ = tmpl;
  }
  ~StoreTempDir() {
    if (path_.empty()) return;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                   ec);
    std::filesystem::remove_all(path_, ec);
  }
  StoreTempDir(const StoreTempDir&) = delete;
  StoreTempDir& operator=(const StoreTempDir&) = delete;
  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// Names in `dir` that a store recovery would have produced.
inline std::vector<std::string> CorruptCopies(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path().string());
  return out;
}

/// A child process with its stdout on a pipe.
struct ChildProcess {
  pid_t pid = -1;
  int out = -1;  // read end, non-blocking
};

/// Starts `bin args...`; pid stays -1 if it could not be started. With `andStderr`
/// the pipe carries standard error too.
inline ChildProcess SpawnWithPipe(const std::string& bin, const std::vector<std::string>& args,
                                  bool andStderr = false) {
  ChildProcess c;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return c;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
  if (andStderr) posix_spawn_file_actions_adddup2(&fa, fds[1], 2);
  std::vector<std::string> all{bin};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  int rc = posix_spawn(&pid, bin.c_str(), &fa, nullptr, argv.data(), ::environ);
  posix_spawn_file_actions_destroy(&fa);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return c;
  }
  fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
  c.pid = pid;
  c.out = fds[0];
  return c;
}

/// Reads what the child has written so far; returns false at end of stream.
inline bool DrainPipe(int fd, std::string* into) {
  char buf[4096];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
      into->append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n == 0) return false;
    return errno == EAGAIN || errno == EINTR;
  }
}

/// How a child process ended: its exit code (128 + the signal when one killed
/// it; -1 when it could not be started) and everything it wrote.
struct Finished {
  int code = -1;
  std::string out;
};

/// Runs `bin args...` to its end, standard output and error collected.
inline Finished RunToEnd(const std::string& bin, const std::vector<std::string>& args) {
  Finished f;
  auto c = SpawnWithPipe(bin, args, true);
  if (c.pid <= 0) return f;
  while (DrainPipe(c.out, &f.out)) usleep(2000);
  close(c.out);
  int status = 0;
  waitpid(c.pid, &status, 0);
  f.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return f;
}

/// One headless run of the game at `bin` on the data folder `dataDir`, starting at
/// `scene` with `steps` as its script (written beside the data).
inline Finished RunScriptedGame(const std::string& bin, const std::string& dataDir, const std::string& scene,
                                const std::string& steps) {
  const std::string script = dataDir + "/steps.tsx";
  std::ofstream(script) << steps;
  return RunToEnd(bin, {"--headless", "--data-dir", dataDir, "--scene", scene, "--script", script});
}

/// Complete lines of `text` (a trailing partial line is dropped).
inline std::vector<std::string> CompleteLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  return lines;
}

}  // namespace ts::test
