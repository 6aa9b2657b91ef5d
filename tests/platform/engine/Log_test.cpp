// Log lines carry outside text (names from files, addresses, script values):
// it reaches the console escaped and short, and one error repeated every
// frame does not bury everything else.
#include <gtest/gtest.h>

#include "platform/engine/Log.h"

namespace ts {
namespace {

// Installs a null sink while f runs, so its log lines reach stderr where gtest's capture can read
// them, then puts back the sink that was there before.
std::string Logged(const std::function<void()>& f) {
  LogSink saved = SetLogSink(nullptr);
  ::testing::internal::CaptureStderr();
  f();
  std::string out = ::testing::internal::GetCapturedStderr();
  SetLogSink(std::move(saved));
  return out;
}

TEST(Log, ControlCharactersAreEscapedAndLongMessagesCut) {
  struct Case {
    std::string message, shows;
  };
  const std::vector<Case> cases = {
      {"name \"a\nb\"", "name \"a\\nb\""},
      {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
      {"tab\there\rback", "tab\\there\\rback"},
      {"bell\x07 del\x7f", "bell\\x07 del\\x7f"},
      {"next line \xc2\x85 here", "next line \\u0085 here"},
      {"flip \xe2\x80\xae gpj.exe", "flip \\u202e gpj.exe"},
      {"bad \xff\xfe utf8", "bad \\xff\\xfe utf8"},
      {"caf\xc3\xa9 ok", "caf\xc3\xa9 ok"},
      {"back\\slash", "back\\\\slash"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shows);
    std::string out = Logged([&] { LogWarning("test", "escape " + c.message); });
    EXPECT_EQ(out, "[test] warning: escape " + c.shows + "\n");
  }
  std::string out = Logged([] { LogError("test", "huge " + std::string(50 * 1024 * 1024, 'x')); });
  EXPECT_LT(out.size(), 700u);
  // The count is the size before the cut: 5 bytes of "huge " plus 52428800 of x.
  EXPECT_NE(out.find("... (52428805 bytes)"), std::string::npos) << out.substr(0, 200);
}

TEST(Log, RepeatedIdenticalErrorsAreRateLimited) {
  std::string out = Logged([] {
    for (int i = 0; i < 1000; ++i) {
      LogError("test", "same fault every frame");
      // Mixed in at every hundredth turn: the repeat count must carry on past other messages, or
      // it would not reach 1000.
      if (i % 100 == 0) LogError("test", "another fault " + std::to_string(i));
    }
  });
  size_t same = 0;
  for (size_t p = out.find("same fault every frame"); p != std::string::npos;
       p = out.find("same fault every frame", p + 1))
    ++same;
  EXPECT_EQ(same, 6u) << out;  // 1, 2, 3, then at 10, 100 and 1000
  EXPECT_NE(out.find("same fault every frame (repeated 1000 times)"), std::string::npos) << out;
  // The newline in the search shows that a message seen once carries no repeat suffix.
  for (int i = 0; i < 1000; i += 100)
    EXPECT_NE(out.find("another fault " + std::to_string(i) + "\n"), std::string::npos);
}

}  // namespace
}  // namespace ts
