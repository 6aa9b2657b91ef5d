// The curl client opens at its first request and closes again after a long
// idle spell; a request after that opens it again and is answered as usual.
// Uses a refused port on this machine: no network needed.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/net/Http.h"

namespace ts {
namespace {

TEST(CurlHttpTest, ARequestAfterTheIdleCloseIsAnsweredAsBefore) {
  auto client = MakeCurlHttpClient({});
  auto ask = [&] {
    auto req = std::make_shared<HttpRequest>();
    req->url = "https://127.0.0.1:1/feed.xml";
    HttpLimits limits;
    limits.connectTimeoutMs = 3000;
    limits.totalTimeoutMs = 5000;
    client->Start(req, limits);
    for (int i = 0; i < 1000 && !req->isDone; ++i) {
      client->Deliver();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return req;
  };
  const HttpHandle first = ask();
  ASSERT_TRUE(first->isDone);
  EXPECT_EQ(first->result, HttpResult::ConnectionError);
  EXPECT_FALSE(first->error.empty());
  for (int frame = 0; frame < 60 * 30; ++frame) client->Deliver();  // half a minute of idle frames
  EXPECT_EQ(client->InFlight(), 0u);
  const HttpHandle second = ask();
  ASSERT_TRUE(second->isDone) << "a request after the idle spell never finished";
  EXPECT_EQ(second->result, HttpResult::ConnectionError);
  EXPECT_EQ(second->error, first->error);
  EXPECT_EQ(client->InFlight(), 0u);
}

}  // namespace
}  // namespace ts
