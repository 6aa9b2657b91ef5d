// Hostile and unlucky scene files: every one ends in an error that names the
// file and the place and says why, never in an abort or an exhausted stack.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/ReflectionBuilder.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneFile.h"
#include "support/Fixtures.h"

namespace ts::test {
namespace {

namespace fs = std::filesystem;

// Repeats `open` and `close` the same number of times around `inner`, so Nested("[", "]", 2) gives
// "[[0]]". It loops instead of recursing, so a depth of 100000 costs the test itself no stack.
std::string Nested(const std::string& open, const std::string& close, size_t depth, const std::string& inner = "0") {
  std::string s;
  s.reserve(depth * (open.size() + close.size()) + inner.size());
  for (size_t i = 0; i < depth; ++i) s += open;
  s += inner;
  for (size_t i = 0; i < depth; ++i) s += close;
  return s;
}

const char* kRail = R"({"name": "MainLine", "components": [{"type": "RailCollider", "pieces": [{"straight": 100}]}]})";

class SceneInputTest : public WorldTest {};

TEST_F(SceneInputTest, HostileFilesAreRefusedWithPlaceAndReason) {
  struct Case {
    const char* name;
    std::string text;
    std::string says;  // in the error, after "bad.json: "
  };
  // Faults found while parsing are placed by line and column, later ones by object path. So 1e999,
  // too big for a double, is reported at column 41, while 1e300 parses and fails only when
  // position is read as floats. Ninety nested children make about 183 JSON levels, under the
  // parser's 200, so that case reaches the separate limit on object depth. The 50 MB size is
  // 52428800 bytes of name plus 25 of JSON around it.
  const std::vector<Case> cases = {
      {"number beyond double range", R"({"objects":[{"name":"a","position":[0,0,1e999]}]})",
       "line 1, column 41: the number 1e999 is out of range"},
      {"negative number beyond range", "{\"objects\":[\n{\"name\":\"a\",\"scale\":[-2e400,1,1]}]}",
       "line 2, column 22: the number -2e400 is out of range"},
      {"number beyond float range", R"({"objects":[{"name":"a","position":[0,1e300,0]}]})",
       "objects[0] (\"a\").position: expected a vector [x, y, z], item 1: number out of range"},
      {"field value nested 100000 deep",
       R"({"objects":[{"name":"a","components":[{"type":"Text","text":)" + Nested("[", "]", 100000) + "}]}]}",
       "nested deeper than 200 levels"},
      {"objects nested 100000 deep", R"({"objects":[)" + Nested(R"({"children":[)", "]}", 100000, "{}") + "]}",
       "nested deeper than 200 levels"},
      {"children deeper than objects may go", R"({"objects":[)" + Nested(R"({"children":[)", "]}", 90, "{}") + "]}",
       "objects nested too deep"},
      {"1 MB name", R"({"objects":[{"name":")" + std::string(1024 * 1024, 'x') + R"("}]})",
       "line 1, column 21: a text longer than 65536 bytes (the cap on one string)"},
      {"50 MB file", R"({"objects":[{"name":")" + std::string(50 * 1024 * 1024, 'x') + R"("}]})",
       "52428825 bytes, over the cap of 8388608"},
      {"too many objects",
       [] {
         std::string s = R"({"objects":[)";
         // The loop is inclusive and writes 20001 objects, so index 20000 is the first one over
         // the cap.
         for (int i = 0; i <= 20000; ++i) s += std::string(i ? "," : "") + "{}";
         return s + "]}";
       }(),
       "objects[20000]: more than 20000 objects in one scene (the cap on objects)"},
      {"train placed at 1e20 along a rail",
       std::string(R"({"objects":[)") + kRail + R"(, {"name":"T","along":{"rail":"MainLine","at":1e20}}]})",
       "objects[1] (\"T\").along: "},
      {"truncated", R"({"objects":[{"name":"a")", ": malformed JSON"},
      {"escaped control in a key", R"({"objects":[{"na\u001b[2Jme":1}]})", "unknown key \"na\\x1b[2Jme\""},
      {"raw control in a key", "{\"objects\":[{\"na\x1b[2Jme\":1}]}", "line 1, column 17: malformed JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string err;
    LogCapture quiet;
    auto staged = SceneFile::BuildFromText(c.text, "bad.json", err);
    EXPECT_EQ(staged, nullptr);
    EXPECT_EQ(err.rfind("bad.json: ", 0), 0u) << err.substr(0, 300);
    EXPECT_NE(err.find(c.says), std::string::npos) << err.substr(0, 300);
    EXPECT_LT(err.size(), 600u);  // an excerpt, never the input itself
    // The bytes are read as unsigned because a signed char would make any byte from 0x80 up
    // negative and fail the check. Newlines are refused too, so an error is one line, and the
    // escape character in the key cases must appear as the text \x1b.
    for (unsigned char ch : err) ASSERT_GE(ch, 0x20) << "a raw control byte in: " << err.substr(0, 300);
  }
}

// Prefabs that fan out: 2^12 copies from 13 small files, each file fine alone.
TEST_F(SceneInputTest, PrefabFanOutStopsAtTheExpansionCap) {
  const fs::path dir = fs::path(TempPath("fanout"));
  fs::remove_all(dir);
  fs::create_directories(dir / "prefabs");
  // Each file from P0 to P11 holds two copies of the next, and P12 is a leaf that ends the chain.
  // P5 therefore expands to 2^7 leaves and 255 copies in all, under the cap of 4000, while P0
  // would need 8191.
  for (int i = 0; i < 13; ++i) {
    std::ofstream f(dir / "prefabs" / ("P" + std::to_string(i) + ".json"));
    if (i == 12) f << R"({"object": {"name": "leaf"}})";
    else
      f << R"({"object": {"name": "n", "children": [{"prefab": "P)" << i + 1 << R"("}, {"prefab": "P)" << i + 1
        << R"("}]}})";
  }
  // The content folder is shared by later tests, so it is saved here and put back before the
  // temporary folder is deleted.
  const std::string saved = SceneFile::ContentDir();
  SceneFile::SetContentDir(dir.string());
  std::string err;
  auto ok = SceneFile::BuildFromText(R"({"objects":[{"prefab":"P5"}]})", "small.json", err);  // 2^7 copies
  EXPECT_NE(ok, nullptr) << err;
  auto staged = SceneFile::BuildFromText(R"({"objects":[{"prefab":"P0"}]})", "fan.json", err);
  SceneFile::SetContentDir(saved);
  fs::remove_all(dir);
  EXPECT_EQ(staged, nullptr);
  // The error starts with the prefab file in which the cap was reached, not with fan.json, which
  // only started the expansion.
  EXPECT_EQ(err.rfind("prefabs/P", 0), 0u) << err;
  EXPECT_NE(err.find("more than 4000 prefab copies in one scene (the cap on prefab expansion)"), std::string::npos)
      << err;
}

TEST_F(SceneInputTest, SceneFilesThatAreNotSmallRegularFilesAreRefused) {
  // The name alone is 9 MiB, over the 8 MiB cap. The inner block closes the stream, so the whole
  // file is on disk before Build looks at it.
  const std::string big = TempPath("big.json");
  {
    std::ofstream f(big);
    f << R"({"objects":[{"name":")" << std::string(9 * 1024 * 1024, 'x') << R"("}]})";
  }
  struct Case {
    std::string path;
    std::string says;
  };
  // /dev/zero has no end, so the kind of file has to be checked before its contents are read, or
  // the load would not finish.
  const std::vector<Case> cases = {
      {"/dev/zero", "/dev/zero is not a regular file"},
      {"/tmp", "/tmp is a folder"},
      {big, "bytes, over the cap of 8388608"},
      {"/no/such/scene.json", "cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string err, name;
    auto staged = SceneFile::Build(c.path, name, err);
    EXPECT_EQ(staged, nullptr);
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
  std::remove(big.c_str());
}

// A component that throws in a frame ends that callback, not the game.
class Thrower : public Component {
  TS_COMPONENT(Thrower, Component)
 public:
  // Raised before the throw, so it counts the calls that were made even though none of them
  // returns normally.
  int updates = 0;
  void Update() override {
    ++updates;
    throw std::out_of_range("a value the code did not expect");
  }
};
TS_REFLECT(Thrower) {}

// Three frames must give three updates: a component that throws is called again on the next frame
// instead of being switched off. The log line has to carry the class, the callback, the object
// path and the exception's own text.
TEST_F(SceneInputTest, AnExceptionInAFrameIsLoggedAndTheGameGoesOn) {
  LoadText(R"({"objects":[{"name":"T","components":[{"type":"Thrower"}]}]})");
  LogCapture logs;
  Frames(3);
  auto* t = World::Get().FindByPath("/T")->GetComponent<Thrower>();
  EXPECT_EQ(t->updates, 3);
  EXPECT_TRUE(logs.Contains("error in Thrower.Update on /T: a value the code did not expect"));
}

}  // namespace
}  // namespace ts::test
