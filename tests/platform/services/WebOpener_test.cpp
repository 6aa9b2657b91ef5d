#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/services/Platform.h"
#include "support/Fixtures.h"

namespace ts::test {
namespace {

namespace fs = std::filesystem;

TEST(WebAddressCheck, OnlyPlainWebAddressesPass) {
  struct Case {
    std::string url;
    bool ok;
  };
  for (const Case& c : std::vector<Case>{
           {"https://trackside.example/privacy", true},
           {"http://trackside.example/", true},
           {"HTTPS://TRACKSIDE.EXAMPLE/", true},
           {"https://a.example/?q=$(touch /tmp/x)&b='c' \"d\" `e`;|<>", true},  // odd, but one harmless argument
           {"file:///etc/passwd", false},
           {"javascript:alert(1)", false},
           {"JavaScript:alert(1)", false},
           {"data:text/html,<script>1</script>", false},
           {"intent://scan/#Intent;end", false},
           {"ftp://files.example/", false},
           {" https://lead.example/", false},
           {"https:/one-slash.example", false},
           {"", false},
           {"https://a.example/\nsecond line", false},
           {std::string("https://a.example/") + '\0' + "tail", false},
           {"https://a.example/" + std::string(5000, 'a'), false},
           {"https://", false},
           {"https:///path", false},
           {"https://?q=1", false},
           {"https://:443/", false},
           {"https://user:pass@bank.example/", false},
           {"https://bank.example@evil.example/", false},
           {"https://a.example:8080/x", true},
           {"https://a.example:0/", false},
           {"https://a.example:99999/", false},
           {"https://a.example:/", false},
           {"https://[2001:db8::1]/", true},
           {"https://[]/", false},
           {"https://a.example/caf\xc3\xa9", true},    // UTF-8 in the path is fine
           {"https://a.example/\xc2\x85next", false},  // C1 control (NEL)
           {"https://a.example/\x9b"
            "31m",
            false},                                           // a lone C1 byte: invalid UTF-8 too
           {"https://a.example/\xe2\x80\xaegpj.exe", false},  // U+202E right-to-left override
           {"https://a.example/\xe2\x81\xa6x", false},        // U+2066 isolate
           {"https://a.example/\xff\xfe", false},             // invalid UTF-8
           {"https://a.example/\xc0\xaf", false},             // overlong '/'
           {"https://a.example/\xed\xa0\x80", false},         // a surrogate
           {"https://a.example/\x1b[2J", false},              // terminal escape
           {"https://a.exa mple/", false},
       }) {
    SCOPED_TRACE(c.url.substr(0, 60));
    EXPECT_EQ(IsOpenableWebAddress(c.url), c.ok);
  }
}

// A stand-in for xdg-open that appends each of its arguments, NUL-terminated,
// to a record file, one record per start.
class XdgOpenerTest : public ::testing::Test {
 protected:
  fs::path dir, record, recorder;
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) / ("ts_web_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    record = dir / "argv.bin";
    recorder = dir / "recorder.sh";
    std::ofstream(recorder)
        << "#!/bin/sh\n"
           "{ printf 'argc=%d\\n' \"$#\"; for a in \"$@\"; do printf '%s' \"$a\"; printf '\\0'; done; } >> '"
        << record.string() << "'\n";
    fs::permissions(recorder, fs::perms::owner_all);
    opener.program = recorder.string();
  }
  void TearDown() override { fs::remove_all(dir); }
  // Waits for `records` starts of the recorder to have written their lines.
  std::string WaitForRecords(int records) {
    for (int tries = 0; tries < 500; ++tries) {
      std::ifstream in(record, std::ios::binary);
      std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      int seen = 0;
      for (size_t p = s.find("argc="); p != std::string::npos; p = s.find("argc=", p + 1)) ++seen;
      if (seen >= records && !s.empty() && s.back() == '\0') return s;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "the recorder did not run " << records << " time(s)";
    return {};
  }
  XdgWebOpener opener;
};

TEST_F(XdgOpenerTest, ShellCharactersReachTheProgramAsOneUnchangedArgument) {
  fs::path marker = dir / "pwned";
  std::string url = "https://promo.example/go?id=7&x=$(touch " + marker.string() + ")`touch " + marker.string() +
                    "`;touch " + marker.string() + "|touch " + marker.string() + " && touch " + marker.string() +
                    " 'quoted' \"double\" \\back *glob* ~home #hash";
  ASSERT_TRUE(opener.Open(url));
  std::string got = WaitForRecords(1);
  EXPECT_EQ(got, "argc=1\n" + url + std::string(1, '\0'));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(fs::exists(marker)) << "a shell interpreted the address";
}

TEST_F(XdgOpenerTest, RefusedAddressesNeverStartTheProgram) {
  LogCapture logs;
  for (const char* bad :
       {"file:///etc/passwd", "javascript:alert(document.cookie)", "data:,x", "$(touch /tmp/ts_should_not_exist)"}) {
    EXPECT_FALSE(opener.Open(bad)) << bad;
  }
  EXPECT_TRUE(logs.Contains("only http and https addresses are opened"));
  // What is logged of a refused address is escaped and short.
  logs.lines.clear();
  EXPECT_FALSE(opener.Open("javascript:x\n[web] forged line\x1b[2J\xe2\x80\xae" + std::string(100000, 'a')));
  ASSERT_EQ(logs.lines.size(), 1u);
  const std::string& line = logs.lines[0];
  EXPECT_LT(line.size(), 300u);
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_EQ(line.find('\x1b'), std::string::npos);
  EXPECT_EQ(line.find("\xe2\x80\xae"), std::string::npos);
  EXPECT_NE(line.find("javascript:x\\n[web] forged line\\x1b[2J\\u202e"), std::string::npos) << line;
  ASSERT_TRUE(opener.Open("https://ok.example/"));
  EXPECT_EQ(WaitForRecords(1), std::string("argc=1\nhttps://ok.example/") + '\0');
}

TEST_F(XdgOpenerTest, AMissingProgramIsReportedNotFatal) {
  opener.program = (dir / "no-such-opener").string();
  LogCapture logs;
  EXPECT_FALSE(opener.Open("https://ok.example/"));
  EXPECT_TRUE(logs.Contains("could not start"));
}

}  // namespace
}  // namespace ts::test
