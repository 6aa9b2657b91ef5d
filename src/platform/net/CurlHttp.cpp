// The curl backend: one worker thread drives a curl multi handle. The game
// thread queues jobs and collects finished ones; the worker never touches a
// HttpRequest, it fills its own job and hands it back whole.
//
// libcurl is loaded at run time, not linked: linking it maps and relocates its
// whole tree (TLS, Kerberos, LDAP, SSH, ...) into every run and starts their
// constructors, megabytes that a run without a request never needs. The
// header is only used for its types and constants.
#define CURL_DISABLE_TYPECHECK
#include "platform/net/CurlHttp.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/BuildSettings.h"
#include "platform/engine/Log.h"
#include "platform/net/Http.h"

namespace ts {

namespace {

// The options set below need 7.85 (the protocol lists as text).
constexpr unsigned kOldestCurl = 0x075500;

// The entry points the client uses, looked up in the loaded library.
struct CurlLibrary {
  void* handle = nullptr;
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_global_cleanup) global_cleanup = nullptr;
  decltype(&curl_version_info) version_info = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_multi_poll) multi_poll = nullptr;
  decltype(&curl_multi_wakeup) multi_wakeup = nullptr;

  // False with the reason (naming the library) when it cannot be used.
  bool Load(const std::string& name, std::string& why) {
    dlerror();
    handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* e = dlerror();
      why = "cannot load the network library " + name + ": " + (e ? e : "unknown error");
      return false;
    }
    const char* missing = nullptr;
    auto find = [&](auto& fn, const char* symbol) {
      if (missing) return;
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, symbol));
      if (!fn) missing = symbol;
    };
    find(global_init, "curl_global_init");
    find(global_cleanup, "curl_global_cleanup");
    find(version_info, "curl_version_info");
    find(easy_init, "curl_easy_init");
    find(easy_setopt, "curl_easy_setopt");
    find(easy_getinfo, "curl_easy_getinfo");
    find(easy_cleanup, "curl_easy_cleanup");
    find(easy_strerror, "curl_easy_strerror");
    find(multi_init, "curl_multi_init");
    find(multi_cleanup, "curl_multi_cleanup");
    find(multi_add_handle, "curl_multi_add_handle");
    find(multi_remove_handle, "curl_multi_remove_handle");
    find(multi_perform, "curl_multi_perform");
    find(multi_info_read, "curl_multi_info_read");
    find(multi_poll, "curl_multi_poll");
    find(multi_wakeup, "curl_multi_wakeup");
    if (missing) {
      why = "the network library " + name + " has no " + missing;
      Unload();
      return false;
    }
    const curl_version_info_data* v = version_info(CURLVERSION_NOW);
    if (!v || v->version_num < kOldestCurl) {
      why = "the network library " + name + " is version " + (v && v->version ? v->version : "?") +
            "; 7.85.0 or newer is needed";
      Unload();
      return false;
    }
    return true;
  }

  void Unload() {
    if (handle) dlclose(handle);
    *this = CurlLibrary{};
  }
};

struct Job {
  HttpHandle req;  // only carried, never read, on the worker
  std::string url;
  HttpLimits limits;
  CURL* easy = nullptr;
  std::string body;
  bool overCap = false;
  char errbuf[CURL_ERROR_SIZE] = {};
  HttpResult result = HttpResult::InProgress;
  long code = 0;
  std::string error;
  Picture picture;
  std::string pictureError;
};

size_t OnBody(char* data, size_t size, size_t n, void* user) {
  auto* job = static_cast<Job*>(user);
  const size_t bytes = size * n;
  // Stop as soon as the cap is passed: a hostile server gets no more memory than this.
  if (job->body.size() + bytes > job->limits.maxBody) {
    job->overCap = true;
    return 0;
  }
  job->body.append(data, bytes);
  return bytes;
}

// Opened at the first request and closed again once idle for a while: curl
// and the TLS libraries under it cost megabytes of memory as soon as they are
// started, and most of a run (a level being driven) makes no request at all.
class CurlHttpClient : public HttpClient {
 public:
  CurlHttpClient(const CurlOptions& options, std::string library)
      : options_(options), libraryName_(std::move(library)) {}

  ~CurlHttpClient() override {
    Close();
    if (unloader_.joinable()) unloader_.join();
  }

  void Start(const HttpHandle& req, const HttpLimits& limits) override {
    Open();
    idleFrames_ = 0;
    auto job = std::make_unique<Job>();
    job->req = req;
    job->url = req->url;
    job->limits = limits;
    {
      std::lock_guard<std::mutex> lock(mu_);
      queued_.push_back(std::move(job));
    }
    inFlight_.fetch_add(1);
    Wake();
  }

  void Deliver() override {
    if (open_ && inFlight_.load() == 0 && ++idleFrames_ >= kIdleFramesBeforeClose) Close();
    if (doneCount_.load(std::memory_order_acquire) == 0) return;
    {
      std::lock_guard<std::mutex> lock(mu_);
      delivering_.swap(done_);
      doneCount_.store(0, std::memory_order_release);
    }
    for (auto& j : delivering_) {
      HttpRequest& r = *j->req;
      r.result = j->result;
      r.responseCode = j->code;
      r.error = std::move(j->error);
      r.body = std::move(j->body);
      r.picture = std::move(j->picture);
      r.pictureError = std::move(j->pictureError);
      r.progress = 1;
      r.isDone = true;
      inFlight_.fetch_sub(1);
    }
    delivering_.clear();
  }

  size_t InFlight() const override { return inFlight_.load(); }

 private:
  // Ten seconds of frames: a feed and then its pictures come in one go.
  static constexpr int kIdleFramesBeforeClose = 600;

  // Starting curl (and the TLS library under it) takes a while: the worker
  // does it, not the frame that asks first.
  void Open() {
    if (open_) return;
    if (unloader_.joinable()) unloader_.join();
    open_ = true;
    stop_ = false;
    worker_ = std::thread([this] { Run(); });
  }

  // Only when nothing is in flight, or at the end: running jobs are dropped.
  // The library goes after the worker has ended (its thread-exit handlers
  // run into it), on a thread of its own: unmapping the tree and running its
  // finalisers takes a millisecond or two, too much for a frame.
  void Close() {
    if (!open_) return;
    stop_ = true;
    Wake();
    worker_.join();
    if (lib_.handle) unloader_ = std::thread([lib = lib_]() mutable { lib.Unload(); });
    lib_ = CurlLibrary{};
    open_ = false;
  }

  void Wake() {
    std::lock_guard<std::mutex> lock(mu_);
    if (multi_) lib_.multi_wakeup(multi_);
    else wake_.notify_one();  // still loading (it looks at the queue when done) or the load failed
  }

  // Null with the reason in j.error when curl refuses a setting: a request
  // missing one (say the https-only rule) must not go out at all.
  CURL* MakeEasy(Job& j) {
    CURL* e = lib_.easy_init();
    if (!e) {
      j.error = "cannot start the request";
      return nullptr;
    }
    CURLcode rc = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
      if (rc == CURLE_OK) rc = lib_.easy_setopt(e, option, value);
    };
    set(CURLOPT_URL, j.url.c_str());
    set(CURLOPT_PRIVATE, static_cast<void*>(&j));
    set(CURLOPT_ERRORBUFFER, j.errbuf);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_PROTOCOLS_STR, "https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, static_cast<long>(j.limits.maxRedirects));
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.extraCaFile.empty()) {
      // The extra authority's file plus the system's folder of authorities.
      set(CURLOPT_CAINFO, options_.extraCaFile.c_str());
      set(CURLOPT_CAPATH, "/etc/ssl/certs");
    }
    set(CURLOPT_CONNECTTIMEOUT_MS, j.limits.connectTimeoutMs);
    set(CURLOPT_TIMEOUT_MS, j.limits.totalTimeoutMs);
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(j.limits.maxBody));
    set(CURLOPT_WRITEFUNCTION, &OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&j));
    // Nothing from outside steers where the request goes or what it carries.
    set(CURLOPT_PROXY, "");
    set(CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
    set(CURLOPT_UNRESTRICTED_AUTH, 0L);
    // libcurl keeps its own copy of the text.
    set(CURLOPT_USERAGENT, (std::string(build::AppName()) + "/0.1").c_str());
    if (rc != CURLE_OK) {
      j.error = std::string("cannot set up the request: ") + lib_.easy_strerror(rc);
      lib_.easy_cleanup(e);
      return nullptr;
    }
    return e;
  }

  void Finish(Job& j, CURLcode rc) {
    lib_.easy_getinfo(j.easy, CURLINFO_RESPONSE_CODE, &j.code);
    if (j.overCap || rc == CURLE_FILESIZE_EXCEEDED) {
      j.result = HttpResult::ConnectionError;
      j.error = "reply larger than the " + std::to_string(j.limits.maxBody) + "-byte limit";
      j.body.clear();
      j.body.shrink_to_fit();
    } else if (rc != CURLE_OK) {
      j.result = HttpResult::ConnectionError;
      j.error = j.errbuf[0] ? j.errbuf : lib_.easy_strerror(rc);
      if (!j.error.empty() && j.error.back() == '\n') j.error.pop_back();
    } else if (j.code >= 400) {
      j.result = HttpResult::ProtocolError;
      j.error = "HTTP error " + std::to_string(j.code);
    } else {
      j.result = HttpResult::Success;
      // Decoding here keeps a big picture from costing the game a frame.
      if (j.limits.decodePicture)
        DecodePicture(reinterpret_cast<const uint8_t*>(j.body.data()), j.body.size(), j.picture, j.pictureError);
    }
  }

  void Run() {
    std::string why;
    CURLM* multi = nullptr;
    if (!lib_.Load(libraryName_, why)) {
      Refuse(why);
      return;
    }
    if (lib_.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK || !(multi = lib_.multi_init())) {
      if (!multi) lib_.global_cleanup();
      Refuse("cannot start the network library " + libraryName_);
      return;
    }
    {
      std::lock_guard<std::mutex> lock(mu_);
      multi_ = multi;
    }
    std::vector<std::unique_ptr<Job>> incoming;
    while (!stop_) {
      {
        std::lock_guard<std::mutex> lock(mu_);
        incoming.swap(queued_);
      }
      for (auto& j : incoming) {
        j->easy = MakeEasy(*j);
        if (!j->easy || lib_.multi_add_handle(multi_, j->easy) != CURLM_OK) {
          j->result = HttpResult::ConnectionError;
          if (j->error.empty()) j->error = "cannot start the request";
          if (j->easy) lib_.easy_cleanup(j->easy);
          j->easy = nullptr;
          Hand(std::move(j));
          continue;
        }
        running_.push_back(std::move(j));
      }
      incoming.clear();
      int still = 0;
      lib_.multi_perform(multi_, &still);
      int left = 0;
      while (CURLMsg* m = lib_.multi_info_read(multi_, &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        CURL* e = m->easy_handle;
        CURLcode rc = m->data.result;
        for (size_t i = 0; i < running_.size(); ++i) {
          if (running_[i]->easy != e) continue;
          std::unique_ptr<Job> j = std::move(running_[i]);
          running_.erase(running_.begin() + static_cast<long>(i));
          Finish(*j, rc);
          lib_.multi_remove_handle(multi_, e);
          lib_.easy_cleanup(e);
          j->easy = nullptr;
          Hand(std::move(j));
          break;
        }
      }
      lib_.multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    for (auto& j : running_) {
      lib_.multi_remove_handle(multi_, j->easy);
      lib_.easy_cleanup(j->easy);
    }
    running_.clear();
    {
      std::lock_guard<std::mutex> lock(mu_);
      lib_.multi_cleanup(multi_);
      multi_ = nullptr;
    }
    lib_.global_cleanup();
  }

  // Without the library every request fails at once, saying why, until the
  // client closes; the next request after that tries to load it again.
  void Refuse(const std::string& why) {
    std::unique_lock<std::mutex> lock(mu_);
    while (!stop_) {
      for (auto& j : queued_) {
        j->result = HttpResult::ConnectionError;
        j->error = why;
        done_.push_back(std::move(j));
      }
      queued_.clear();
      doneCount_.store(done_.size(), std::memory_order_release);
      wake_.wait(lock, [&] { return stop_ || !queued_.empty(); });
    }
  }

  void Hand(std::unique_ptr<Job> j) {
    std::lock_guard<std::mutex> lock(mu_);
    done_.push_back(std::move(j));
    doneCount_.store(done_.size(), std::memory_order_release);
  }

  CurlOptions options_;
  std::string libraryName_;
  CurlLibrary lib_;         // loaded by the worker, unloaded after it has ended; read by Wake once multi_ is set
  CURLM* multi_ = nullptr;  // made and ended by the worker; guarded by mu_ for the game thread's wake-ups
  bool open_ = false;       // a worker runs (game thread only)
  int idleFrames_ = 0;      // game thread only
  std::thread worker_;
  std::thread unloader_;  // the last worker's library being unloaded (game thread only)
  std::atomic<bool> stop_{false};
  std::atomic<size_t> inFlight_{0};
  std::atomic<size_t> doneCount_{0};
  std::mutex mu_;
  std::condition_variable wake_;                     // for a worker with no multi handle
  std::vector<std::unique_ptr<Job>> queued_, done_;  // guarded by mu_
  std::vector<std::unique_ptr<Job>> running_;        // worker only
  std::vector<std::unique_ptr<Job>> delivering_;     // game thread only
};

}  // namespace

std::unique_ptr<HttpClient> MakeCurlHttpClient(const CurlOptions& options) {
  return MakeCurlHttpClient(options, kCurlLibrary);
}

std::unique_ptr<HttpClient> MakeCurlHttpClient(const CurlOptions& options, const std::string& library) {
  return std::make_unique<CurlHttpClient>(options, library);
}

}  // namespace ts
