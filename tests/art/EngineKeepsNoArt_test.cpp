// The engine under src/platform stays game-agnostic: the game's art registers by name from
// src/art, so none of those names (nor the game's own words) may appear in engine sources.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/render/procedural/Art.h"
#include "platform/render/procedural/Surfaces.h"
#include "platform/render/sprites/Sprites.h"

namespace ts {
namespace {

namespace fs = std::filesystem;

struct Hit {
  std::string where;
  std::string what;
};

// Quoted literals and whole words of every engine source, with their line numbers.
std::vector<Hit> Scan(const fs::path& root, const std::set<std::string>& quoted, const std::set<std::string>& words) {
  std::vector<Hit> hits;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      const std::string where = fs::relative(entry.path(), root).string() + ":" + std::to_string(n);
      for (size_t q = line.find('"'); q != std::string::npos;) {
        const size_t end = line.find('"', q + 1);
        if (end == std::string::npos) break;
        if (quoted.count(line.substr(q + 1, end - q - 1))) hits.push_back({where, line.substr(q, end - q + 1)});
        q = line.find('"', end + 1);
      }
      std::string word;
      for (size_t i = 0; i <= line.size(); ++i) {
        const char c = i < line.size() ? line[i] : ' ';
        if (std::isalpha(static_cast<unsigned char>(c))) {
          word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
          continue;
        }
        if (words.count(word)) hits.push_back({where, word});
        word.clear();
      }
    }
  }
  return hits;
}

std::set<std::string> ArtNames() {
  std::set<std::string> names;
  for (const std::string& n : art::Names()) names.insert(n);
  for (const std::string& n : art::SurfaceNames()) names.insert(n);
  for (const std::string& n : sprites::Names()) names.insert(n);
  for (const std::string& n : audio::StandardClipNames()) names.insert(n);
  // The engine's own fallbacks, and the runner's "click" step that shares a clip's name.
  for (const char* own : {"marker_cube", "circle", "click"}) names.erase(own);
  return names;
}

TEST(EngineKeepsNoArt, NoArtNameOrGameWordUnderPlatform) {
  const std::set<std::string> names = ArtNames();
  // The catalogues must be filled, or the scan below would pass on nothing.
  ASSERT_GT(names.size(), 50u);
  const std::set<std::string> words = {
      "locomotive", "locomotives", "loco",    "coach", "coaches", "cow",    "cows",     "horn", "horns",
      "sheep",      "deer",        "tractor", "coin",  "coins",   "garage", "trackside"};  // the game's own name is a build setting
  const std::vector<Hit> hits = Scan(fs::path(TS_SOURCE_DIR) / "src" / "platform", names, words);
  std::ostringstream out;
  for (const Hit& h : hits) out << "  src/platform/" << h.where << ": " << h.what << "\n";
  EXPECT_TRUE(hits.empty()) << "game art or game words in the engine (register them from src/art instead):\n"
                            << out.str();
}

TEST(EngineKeepsNoArt, ScanFindsANameInAFile) {
  // The scan itself must see a quoted name and a word, or the check above could never fail.
  const fs::path dir = fs::temp_directory_path() / ("ts_art_scan_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "Bad.cpp") << "// a Cow\nauto m = Build(\"loco_3\");\nauto n = \"loco_30\";\n";
  std::ofstream(dir / "Notes.txt") << "\"loco_3\"\n";  // not a source file
  const std::vector<Hit> hits = Scan(dir, {"loco_3"}, {"cow"});
  fs::remove_all(dir);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].where, "Bad.cpp:1");
  EXPECT_EQ(hits[0].what, "cow");
  EXPECT_EQ(hits[1].where, "Bad.cpp:2");
  EXPECT_EQ(hits[1].what, "\"loco_3\"");
}

}  // namespace
}  // namespace ts
