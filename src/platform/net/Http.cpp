/*
 * Starts HTTPS GETs through a replaceable client and hands finished requests back on the main
 * thread. Get checks the address, then passes a shared request to the installed client's Start;
 * once a frame HttpSystem calls Deliver, where the scripted client marks its answered requests
 * done. The single HttpSystem holds the client, the pacing switch and the frame timings, and is
 * created with the offline client when first needed. Install swaps the client and restarts the
 * timings.
 */
#include "platform/net/Http.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace ts {

namespace {

// Sets isDone last, after the result, code, error and body are in place for whoever waits on it.
void Finish(HttpRequest& r, HttpResult result, long code, std::string error, std::string body) {
  r.result = result;
  r.responseCode = code;
  r.error = std::move(error);
  r.body = std::move(body);
  r.progress = 1;
  r.isDone = true;
}

// Hands answers to the game once a frame, before Update.
class HttpSystem : public EngineSystem {
 public:
  int order() const override { return -10; }
  void PreUpdate() override {
    if (client->InFlight() == 0) {
      timed = false;  // idle frames read no clock
      client->Deliver();
      return;
    }
    const auto now = std::chrono::steady_clock::now();
    // The first busy frame has no valid workStart yet, so measuring begins with the one after it.
    if (timed) {
      // Work done since the last frame's pacing ended: what the frame cost.
      const double ms = std::chrono::duration<double, std::milli>(now - workStart).count();
      busyFrames.longest = std::max(busyFrames.longest, ms);
      busyFrames.total += ms;
      ++busyFrames.count;
      // A headless frame takes no time; against a real server it must take
      // its 1/60 s, or a game-time wait would be over before any answer came.
      const auto frame = std::chrono::microseconds(16667);
      // A frame that arrives 4 ms after the last one sleeps about 12.7 ms; one that took longer
      // than 16.667 ms does not sleep.
      if (pacing && now - last < frame) std::this_thread::sleep_for(frame - (now - last));
    }
    // Read again after the sleep, so the next frame's length counts from here. workStart is read
    // after Deliver, which keeps both the sleep and the delivery out of the frame cost.
    last = std::chrono::steady_clock::now();
    client->Deliver();
    workStart = std::chrono::steady_clock::now();
    timed = true;
  }
  std::unique_ptr<HttpClient> client;
  bool pacing = false;
  bool timed = false;  // the previous frame had a request in flight and was timed
  std::chrono::steady_clock::time_point last, workStart;
  Http::FrameStats busyFrames;
};

HttpSystem& System() {
  static HttpSystem* s = [] {
    auto* sys = new HttpSystem();
    sys->client = std::make_unique<OfflineHttpClient>();
    World::Get().AddSystem(sys);
    return sys;
  }();
  return *s;
}

}  // namespace

bool IsAllowedHttpAddress(const std::string& url, std::string* why) {
  auto refuse = [&](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  // Read as unsigned, so bytes from 0x80 up pass instead of comparing as negative numbers below
  // 0x20.
  for (unsigned char ch : url)
    if (ch <= 0x20 || ch == 0x7f) return refuse("the address holds spaces or control characters");
  const std::string scheme = "https://";
  if (url.size() < scheme.size() || !std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
      }))
    return refuse("only https addresses are fetched");
  size_t end = url.find_first_of("/?#", scheme.size());
  std::string authority = url.substr(scheme.size(), end == std::string::npos ? std::string::npos : end - scheme.size());
  if (authority.find('@') != std::string::npos) return refuse("addresses with a user name or password are refused");
  if (authority.empty() || authority[0] == ':') return refuse("the address has no host");
  if (why) why->clear();
  return true;
}

void OfflineHttpClient::Start(const HttpHandle& req, const HttpLimits&) {
  // The request is finished before Start returns, which is why this client's InFlight can stay at
  // 0.
  Finish(*req, HttpResult::ConnectionError, 0, "no network (offline)", "");
}

void ScriptedHttpClient::Start(const HttpHandle& req, const HttpLimits& limits) {
  asked.push_back(req->url);
  pending.push_back({req, limits});
}

bool ScriptedHttpClient::Answer(const std::string& url, long status, std::string body) {
  auto it = std::find_if(pending.begin(), pending.end(), [&](const Pending& p) { return p.req->url == url; });
  if (it == pending.end()) return false;
  // Copied out first, because erasing the entry invalidates the iterator.
  HttpHandle req = it->req;
  const HttpLimits limits = it->limits;
  const size_t cap = limits.maxBody;
  // Measured before the body is moved from; a body of exactly cap bytes still fits.
  const bool tooBig = body.size() > cap;
  pending.erase(it);
  // Results are stored now and shown at the next Deliver, as a real answer would be.
  if (tooBig) req->error = "reply larger than the " + std::to_string(cap) + "-byte limit";
  req->responseCode = tooBig ? 0 : status;
  req->body = tooBig ? std::string() : std::move(body);
  // The cap wins over the status: an oversized 404 becomes a ConnectionError with code 0 and no
  // body, while a 404 that fits is a ProtocolError and keeps its body.
  req->result = tooBig ? HttpResult::ConnectionError : status >= 400 ? HttpResult::ProtocolError : HttpResult::Success;
  if (req->result == HttpResult::ProtocolError) req->error = "HTTP error " + std::to_string(status);
  answered.push_back({req, limits});
  return true;
}

bool ScriptedHttpClient::Fail(const std::string& url, std::string error) {
  auto it = std::find_if(pending.begin(), pending.end(), [&](const Pending& p) { return p.req->url == url; });
  if (it == pending.end()) return false;
  HttpHandle req = it->req;
  pending.erase(it);
  req->result = HttpResult::ConnectionError;
  req->error = std::move(error);
  answered.push_back({req, HttpLimits{}});
  return true;
}

void ScriptedHttpClient::Deliver() {
  for (auto& [r, limits] : answered) {
    // Decoding comes before isDone, so a waiting caller finds picture or pictureError already
    // filled.
    if (limits.decodePicture && r->result == HttpResult::Success)
      DecodePicture(reinterpret_cast<const uint8_t*>(r->body.data()), r->body.size(), r->picture, r->pictureError);
    r->progress = 1;
    r->isDone = true;
  }
  answered.clear();
}

namespace Http {

HttpHandle Get(const std::string& url, const HttpLimits& limits) {
  auto req = std::make_shared<HttpRequest>();
  req->url = url;
  std::string why;
  if (!IsAllowedHttpAddress(url, &why)) {
    LogWarning("net", "refused \"" + url.substr(0, 200) + "\": " + why);
    // A refused address still yields a handle, already done, so callers can wait on it like any
    // other.
    Finish(*req, HttpResult::ConnectionError, 0, "refused address: " + why, "");
    return req;
  }
  System().client->Start(req, limits);
  return req;
}

void Install(std::unique_ptr<HttpClient> client) {
  HttpSystem& sys = System();
  // The count check also keeps the mean below from dividing by zero.
  if (sys.busyFrames.count > 0)
    LogInfo("net", "frames with a request in flight: " + std::to_string(sys.busyFrames.count) + ", longest " +
                       std::to_string(sys.busyFrames.longest) + " ms, mean " +
                       std::to_string(sys.busyFrames.total / sys.busyFrames.count) + " ms");
  sys.busyFrames = {};
  // Otherwise the new client's first busy frame would be measured from the old client's workStart.
  sys.timed = false;
  // A null client means going back to offline, so System().client is never left empty.
  System().client = client ? std::move(client) : std::make_unique<OfflineHttpClient>();
}

// The reference holds only until the next Install, which destroys the client it refers to.
HttpClient& Client() { return *System().client; }

void SetRealTimePacing(bool on) { System().pacing = on; }

FrameStats BusyFrameStats() { return System().busyFrames; }

}  // namespace Http

}  // namespace ts
