// The curl backend: one worker thread drives a curl multi handle. The game
// thread queues jobs and collects finished ones; the worker never touches a
// HttpRequest, it fills its own job and hands it back whole.
#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "platform/BuildSettings.h"
#include "platform/engine/Log.h"
#include "platform/net/Http.h"

namespace ts {

namespace {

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
  explicit CurlHttpClient(const CurlOptions& options) : options_(options) {}

  ~CurlHttpClient() override { Close(); }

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
    std::lock_guard<std::mutex> lock(mu_);
    if (multi_) curl_multi_wakeup(multi_);  // else the worker is still starting and looks soon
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
    open_ = true;
    stop_ = false;
    worker_ = std::thread([this] { Run(); });
  }

  // Only when nothing is in flight, or at the end: running jobs are dropped.
  void Close() {
    if (!open_) return;
    stop_ = true;
    {
      std::lock_guard<std::mutex> lock(mu_);
      if (multi_) curl_multi_wakeup(multi_);
    }
    worker_.join();
    open_ = false;
  }

  CURL* MakeEasy(Job& j) {
    CURL* e = curl_easy_init();
    if (!e) return nullptr;
    curl_easy_setopt(e, CURLOPT_URL, j.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &j);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, j.errbuf);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(j.limits.maxRedirects));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.extraCaFile.empty()) {
      // The extra authority's file plus the system's folder of authorities.
      curl_easy_setopt(e, CURLOPT_CAINFO, options_.extraCaFile.c_str());
      curl_easy_setopt(e, CURLOPT_CAPATH, "/etc/ssl/certs");
    }
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, j.limits.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, j.limits.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(j.limits.maxBody));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &j);
    // Nothing from outside steers where the request goes or what it carries.
    curl_easy_setopt(e, CURLOPT_PROXY, "");
    curl_easy_setopt(e, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
    curl_easy_setopt(e, CURLOPT_UNRESTRICTED_AUTH, 0L);
    // libcurl keeps its own copy of the text.
    curl_easy_setopt(e, CURLOPT_USERAGENT, (std::string(build::AppName()) + "/0.1").c_str());
    return e;
  }

  void Finish(Job& j, CURLcode rc) {
    curl_easy_getinfo(j.easy, CURLINFO_RESPONSE_CODE, &j.code);
    if (j.overCap || rc == CURLE_FILESIZE_EXCEEDED) {
      j.result = HttpResult::ConnectionError;
      j.error = "reply larger than the " + std::to_string(j.limits.maxBody) + "-byte limit";
      j.body.clear();
      j.body.shrink_to_fit();
    } else if (rc != CURLE_OK) {
      j.result = HttpResult::ConnectionError;
      j.error = j.errbuf[0] ? j.errbuf : curl_easy_strerror(rc);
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
    curl_global_init(CURL_GLOBAL_DEFAULT);
    {
      CURLM* multi = curl_multi_init();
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
        if (!j->easy || curl_multi_add_handle(multi_, j->easy) != CURLM_OK) {
          j->result = HttpResult::ConnectionError;
          j->error = "cannot start the request";
          if (j->easy) curl_easy_cleanup(j->easy);
          j->easy = nullptr;
          Hand(std::move(j));
          continue;
        }
        running_.push_back(std::move(j));
      }
      incoming.clear();
      int still = 0;
      curl_multi_perform(multi_, &still);
      int left = 0;
      while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        CURL* e = m->easy_handle;
        CURLcode rc = m->data.result;
        for (size_t i = 0; i < running_.size(); ++i) {
          if (running_[i]->easy != e) continue;
          std::unique_ptr<Job> j = std::move(running_[i]);
          running_.erase(running_.begin() + static_cast<long>(i));
          Finish(*j, rc);
          curl_multi_remove_handle(multi_, e);
          curl_easy_cleanup(e);
          j->easy = nullptr;
          Hand(std::move(j));
          break;
        }
      }
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    for (auto& j : running_) {
      curl_multi_remove_handle(multi_, j->easy);
      curl_easy_cleanup(j->easy);
    }
    running_.clear();
    {
      std::lock_guard<std::mutex> lock(mu_);
      curl_multi_cleanup(multi_);
      multi_ = nullptr;
    }
    curl_global_cleanup();
  }

  void Hand(std::unique_ptr<Job> j) {
    std::lock_guard<std::mutex> lock(mu_);
    done_.push_back(std::move(j));
    doneCount_.store(done_.size(), std::memory_order_release);
  }

  CurlOptions options_;
  CURLM* multi_ = nullptr;  // made and ended by the worker; guarded by mu_ for the game thread's wake-ups
  bool open_ = false;       // a worker runs (game thread only)
  int idleFrames_ = 0;      // game thread only
  std::thread worker_;
  std::atomic<bool> stop_{false};
  std::atomic<size_t> inFlight_{0};
  std::atomic<size_t> doneCount_{0};
  std::mutex mu_;
  std::vector<std::unique_ptr<Job>> queued_, done_;  // guarded by mu_
  std::vector<std::unique_ptr<Job>> running_;        // worker only
  std::vector<std::unique_ptr<Job>> delivering_;     // game thread only
};

}  // namespace

std::unique_ptr<HttpClient> MakeCurlHttpClient(const CurlOptions& options) {
  return std::make_unique<CurlHttpClient>(options);
}

}  // namespace ts
