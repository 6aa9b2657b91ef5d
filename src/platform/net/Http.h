// HTTP GET for small downloads from outside (a text document and the
// pictures it names). Requests run off the main thread; their results are handed
// back on the main thread once a frame, before Update, so a timed sequence
// can simply wait for one:
//
//   HttpHandle req = Http::Get(url, HttpLimits::Text());
//   co_await WaitFor(req);
//
// Backends: libcurl on a worker thread (the game), offline (every request
// fails at once as a network error; headless runs and tests by default), and
// a scripted one that tests answer by hand. The curl backend only speaks
// HTTPS (redirects included, at most five), verifies the certificate and host
// name, keeps no cookies, sends no credentials, uses no proxy, and stops a
// reply at its byte cap while it is still arriving.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Sequence.h"
#include "platform/image/Picture.h"

namespace ts {

enum class HttpResult {
  InProgress,
  Success,          ///< the server answered 2xx
  ConnectionError,  ///< no answer: refused address, name, connect, TLS, time-out, cap, redirect rule
  ProtocolError,    ///< the server answered with an error status (>= 400)
};

/// One GET. Fields other than `url` are written on the main thread when the
/// request finishes (isDone turns true at the same moment).
struct HttpRequest : AsyncOperation {
  std::string url;
  HttpResult result = HttpResult::InProgress;
  long responseCode = 0;  ///< HTTP status of the last answer, 0 without one
  std::string error;      ///< why it failed, for the log
  std::string body;       ///< the reply's bytes (also for an error status)
  /// Picture requests: the decoded picture (decoded off the main thread),
  /// empty when the reply was no picture the decoder takes (pictureError says why).
  Picture picture;
  std::string pictureError;
};
using HttpHandle = std::shared_ptr<HttpRequest>;

struct HttpLimits {
  size_t maxBody = 1 << 20;       ///< bytes; a longer reply fails as it arrives
  long connectTimeoutMs = 10000;  ///< name lookup, connect and TLS handshake
  long totalTimeoutMs = 30000;    ///< the whole request
  int maxRedirects = 5;
  /// Decode a successful reply as a picture (PNG or JPEG) before handing it back.
  bool decodePicture = false;
  /// A text document: 1 MiB.
  static HttpLimits Text() { return {}; }
  /// A picture: 8 MiB, decoded.
  static HttpLimits Picture() {
    HttpLimits l;
    l.maxBody = 8u << 20;
    l.decodePicture = true;
    return l;
  }
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  /// Begins `req`. May finish it at once (isDone already true on return).
  virtual void Start(const HttpHandle& req, const HttpLimits& limits) = 0;
  /// Main thread, once a frame: finishes the requests whose answers are in.
  virtual void Deliver() {}
  /// Requests started and not yet delivered.
  virtual size_t InFlight() const = 0;
};

/// No network: every request fails at once with a connection error.
class OfflineHttpClient : public HttpClient {
 public:
  void Start(const HttpHandle& req, const HttpLimits& limits) override;
  size_t InFlight() const override { return 0; }
};

/// Tests answer each request by hand; answers reach the game at the next Deliver.
class ScriptedHttpClient : public HttpClient {
 public:
  struct Pending {
    HttpHandle req;
    HttpLimits limits;
  };
  void Start(const HttpHandle& req, const HttpLimits& limits) override;
  void Deliver() override;
  size_t InFlight() const override { return pending.size() + answered.size(); }
  /// Every URL asked for so far, in order.
  std::vector<std::string> asked;
  std::vector<Pending> pending;
  /// Answers the oldest pending request for `url`; false when none waits.
  bool Answer(const std::string& url, long status, std::string body);
  bool Fail(const std::string& url, std::string error);

 private:
  std::vector<Pending> answered;
};

struct CurlOptions {
  /// A PEM file of extra certificate authorities trusted beside the system's.
  std::string extraCaFile;
};

/// libcurl on one worker thread.
std::unique_ptr<HttpClient> MakeCurlHttpClient(const CurlOptions& options);

/// True for an https address with a host and no user name or password in it;
/// otherwise false with the reason.
bool IsAllowedHttpAddress(const std::string& url, std::string* why = nullptr);

namespace Http {
/// Starts a GET through the installed client.
HttpHandle Get(const std::string& url, const HttpLimits& limits);
/// Replaces the client (the offline one is installed at first use).
void Install(std::unique_ptr<HttpClient> client);
HttpClient& Client();
/// Headless runs against a real server: while a request is in flight each
/// frame lasts at least 1/60 s of wall time, so game-time waits mean what
/// they would on a device.
void SetRealTimePacing(bool on);
/// Wall-clock cost of the frames run while a request was in flight (pacing
/// sleeps left out); logged when the client is replaced.
struct FrameStats {
  size_t count = 0;
  double longest = 0;  ///< ms
  double total = 0;    ///< ms
};
FrameStats BusyFrameStats();
}  // namespace Http

}  // namespace ts
