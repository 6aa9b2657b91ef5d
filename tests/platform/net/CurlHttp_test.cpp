// The curl client loads libcurl at its first request and unloads it after a
// long idle spell; a request after that loads it again and is answered as
// usual. Without a usable library every request fails, saying which library.
// Uses a refused port on this machine: no network needed.
#include "platform/net/CurlHttp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "platform/net/Http.h"

namespace ts {
namespace {

HttpHandle AskRefusedPort(HttpClient& client) {
  auto req = std::make_shared<HttpRequest>();
  req->url = "https://127.0.0.1:1/feed.xml";
  HttpLimits limits;
  limits.connectTimeoutMs = 3000;
  limits.totalTimeoutMs = 5000;
  client.Start(req, limits);
  for (int i = 0; i < 1000 && !req->isDone; ++i) {
    client.Deliver();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return req;
}

bool CurlIsMapped() {
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  text << maps.rdbuf();
  return text.str().find(kCurlLibrary) != std::string::npos;
}

// The unload runs on a thread of its own after the close.
bool CurlLeavesWithin(std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (CurlIsMapped()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// curl's connection errors carry how long the try took ("after 5 ms"); the rest
// of the message is what must not change.
std::string WithoutTimes(const std::string& error) {
  static const std::regex kTook("[0-9]+ ms");
  return std::regex_replace(error, kTook, "N ms");
}

void IdleHalfAMinute(HttpClient& client) {
  for (int frame = 0; frame < 60 * 30; ++frame) client.Deliver();
}

TEST(CurlHttpTest, ARequestAfterTheIdleCloseIsAnsweredAsBefore) {
  auto client = MakeCurlHttpClient({});
  EXPECT_FALSE(CurlIsMapped()) << "libcurl is in the process before any request (linked again?)";
  const HttpHandle first = AskRefusedPort(*client);
  ASSERT_TRUE(first->isDone);
  EXPECT_EQ(first->result, HttpResult::ConnectionError);
  EXPECT_FALSE(first->error.empty());
  EXPECT_TRUE(CurlIsMapped());
  IdleHalfAMinute(*client);
  EXPECT_EQ(client->InFlight(), 0u);
  EXPECT_TRUE(CurlLeavesWithin(std::chrono::seconds(10))) << "the idle close left libcurl loaded";
  const HttpHandle second = AskRefusedPort(*client);
  ASSERT_TRUE(second->isDone) << "a request after the idle spell never finished";
  EXPECT_EQ(second->result, HttpResult::ConnectionError);
  EXPECT_EQ(WithoutTimes(second->error), WithoutTimes(first->error));
  EXPECT_EQ(client->InFlight(), 0u);
  client.reset();
  EXPECT_FALSE(CurlIsMapped()) << "libcurl outlived its client";
}

TEST(CurlHttpTest, WithoutAUsableLibraryEachRequestFailsNamingIt) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ts_curl_library_test";
  std::filesystem::create_directories(dir);
  const std::string notALibrary = (dir / "libcurl.so.4").string();
  std::ofstream(notALibrary) << "not a shared library\n";
  struct Case {
    std::string library;
    std::string says;  // besides the library's name
  };
  const Case cases[] = {
      {(dir / "missing" / "libcurl.so.4").string(), "cannot load"},
      {notALibrary, "cannot load"},
      {"libz.so.1", "has no curl_global_init"},  // a real library, not curl
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library);
    auto client = MakeCurlHttpClient({}, c.library);
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round == 0 ? "first try" : "after the idle close");
      for (int i = 0; i < 2; ++i) {
        const HttpHandle req = AskRefusedPort(*client);
        ASSERT_TRUE(req->isDone) << "the request never finished";
        EXPECT_EQ(req->result, HttpResult::ConnectionError);
        EXPECT_NE(req->error.find(c.library), std::string::npos) << req->error;
        EXPECT_NE(req->error.find(c.says), std::string::npos) << req->error;
        EXPECT_EQ(req->responseCode, 0);
        EXPECT_EQ(client->InFlight(), 0u);
      }
      IdleHalfAMinute(*client);
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ts
