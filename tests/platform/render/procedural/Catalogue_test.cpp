// The engine's name catalogues (meshes, surfaces, sprites, standard clips): what the game
// registers is what the renderer and mixer find, replacements keep their place, bad entries
// are refused with a message.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/render/procedural/Art.h"
#include "platform/render/procedural/MeshBuilder.h"
#include "platform/render/procedural/Surfaces.h"
#include "platform/render/sprites/Raster.h"
#include "platform/render/sprites/Sprites.h"
#include "support/Fixtures.h"

namespace ts {
namespace {

size_t Count(const std::vector<std::string>& names, const std::string& n) {
  return static_cast<size_t>(std::count(names.begin(), names.end(), n));
}

TEST(MeshCatalogue, RegisteredRecipeBuildsAndAReplacementKeepsItsPlace) {
  art::Register("catalogue_test_box", [](render::MeshBuilder& b) {
    b.AddBox({0, 0, 0}, {1, 1, 1}, Color{1, 0, 0, 1});
  });
  // Taken after the first registration, so the later comparison of size and index shows the effect
  // of the replacement alone.
  const std::vector<std::string> before = art::Names();
  const auto at = std::find(before.begin(), before.end(), "catalogue_test_box") - before.begin();
  render::MeshData small, big;
  ASSERT_TRUE(art::Build("catalogue_test_box", small));
  art::Register("catalogue_test_box", [](render::MeshBuilder& b) {
    b.AddBox({0, 0, 0}, {4, 4, 4}, Color{1, 0, 0, 1});
  });
  ASSERT_TRUE(art::Build("catalogue_test_box", big));
  // The boxes are 1 and 4 wide. A factor above 3 proves the second recipe ran, without asking for
  // an exact ratio.
  EXPECT_GT(render::ComputeAabb(big).Size().x, render::ComputeAabb(small).Size().x * 3);
  const std::vector<std::string> after = art::Names();
  EXPECT_EQ(after.size(), before.size());
  EXPECT_EQ(std::find(after.begin(), after.end(), "catalogue_test_box") - after.begin(), at);

  // A far version is used only once it exists.
  EXPECT_EQ(art::FarVersion("catalogue_test_box"), "catalogue_test_box");
  // Adding the name with _far on its end is enough: FarVersion gives the plain name before this
  // and the suffixed one after. The check above therefore needs that name to be unregistered when
  // the test starts.
  art::Register("catalogue_test_box_far", [](render::MeshBuilder& b) { b.AddBox({0, 0, 0}, {4, 4, 4}, Color{}); });
  EXPECT_EQ(art::FarVersion("catalogue_test_box"), "catalogue_test_box_far");

  render::MeshData none;
  // A failed build must leave the output without vertices; the same object then takes the
  // marker_cube mesh.
  EXPECT_FALSE(art::Build("catalogue_test_absent", none));
  EXPECT_TRUE(none.vertices.empty());
  // The renderer's fallback is the engine's own.
  EXPECT_TRUE(art::Build("marker_cube", none));
}

TEST(Catalogues, RefuseEntriesWithoutANameOrAMaker) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because none of the lambdas below captures anything.
    void (*add)();
    const char* mustSay;
  };
  const Case cases[] = {
      {"mesh without name", [] { art::Register("", [](render::MeshBuilder&) {}); }, "art::Register"},
      {"mesh without recipe", [] { art::Register("catalogue_test_empty", nullptr); }, "art::Register"},
      {"surface without pattern", [] { art::RegisterSurface("catalogue_test_empty", nullptr); }, "RegisterSurface"},
      {"sprite without drawer", [] { sprites::Register("catalogue_test_empty", nullptr); }, "sprites::Register"},
      {"clip without recipe", [] { audio::RegisterStandardClip("catalogue_test_empty", nullptr); },
       "RegisterStandardClip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The capture has to exist before add() runs. A new one for each case keeps the count at that
    // case's own messages.
    test::LogCapture log;
    c.add();
    // A refusal logs exactly one line. This is an ASSERT because the next check reads lines[0].
    ASSERT_EQ(log.lines.size(), 1u) << log.lines.size();
    EXPECT_NE(log.lines[0].find(c.mustSay), std::string::npos) << log.lines[0];
  }
  EXPECT_EQ(Count(art::Names(), ""), 0u);
  // Four of the cases share this name, so one lookup in each catalogue shows that the refused
  // entry left no trace there.
  EXPECT_EQ(Count(art::Names(), "catalogue_test_empty"), 0u);
  EXPECT_EQ(Count(art::SurfaceNames(), "catalogue_test_empty"), 0u);
  EXPECT_EQ(Count(sprites::Names(), "catalogue_test_empty"), 0u);
}

TEST(Catalogues, SurfaceAndSpriteDrawWhatWasRegistered) {
  // The left half gives 0 and the right half 2, which is out of range on purpose. At size 16,
  // column 15 is past 16 / 2 = 8 and so gets the 2.
  art::RegisterSurface("catalogue_test_half", [](int x, int, int n) { return x < n / 2 ? 0.0f : 2.0f; });
  std::vector<uint8_t> px;
  ASSERT_TRUE(art::BuildSurface("catalogue_test_half", 16, px));
  EXPECT_EQ(px[0], 0);
  EXPECT_EQ(px[15 * 4], 255);  // clamped to 1
  EXPECT_FALSE(art::BuildSurface("catalogue_test_half", 24, px)) << "not a power of two";

  sprites::Register("catalogue_test_dot", [](sprites::Raster& r) {
    r.Fill(sprites::Circle{{0, 0}, 0.5f}, sprites::kWhite);
  });
  sprites::SpriteImage img;
  ASSERT_TRUE(sprites::Draw("catalogue_test_dot", 32, img));
  // Four bytes a pixel in rows of 32, alpha last. The circle is centred on (0, 0), yet pixel (16,
  // 16) is the opaque one, so the drawing origin is the middle of the image.
  const auto alpha = [&](int x, int y) { return img.rgba[(static_cast<size_t>(y) * 32 + x) * 4 + 3]; };
  EXPECT_EQ(alpha(16, 16), 255);
  EXPECT_EQ(alpha(1, 1), 0);
}

TEST(Catalogues, AClipRecipeIsReplacedUntilItsClipIsMadeThenRefused) {
  const std::vector<std::string> before = audio::StandardClipNames();
  // Both registrations come before the first Find, while a recipe may still be replaced. The two
  // together add one name, at the end of the list.
  audio::RegisterStandardClip("catalogue_test_late", [] { return std::vector<float>(10, 0.0f); });
  audio::RegisterStandardClip("catalogue_test_late", [] { return std::vector<float>(20, 0.5f); });
  const std::vector<std::string> after = audio::StandardClipNames();
  EXPECT_EQ(after.size(), before.size() + 1);
  EXPECT_EQ(after.back(), "catalogue_test_late");
  // This lookup makes the clip from the recipe held at that moment, and from here on the name is
  // fixed.
  audio::ClipPtr clip = audio::ClipLibrary::Get().Find("catalogue_test_late");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->samples.size(), 20u) << "the later recipe replaces the earlier";
  // Once made, a clip may be playing: a third recipe would make the name sound two ways.
  test::LogCapture log;
  audio::RegisterStandardClip("catalogue_test_late", [] { return std::vector<float>(30, 0.5f); });
  ASSERT_EQ(log.lines.size(), 1u) << log.lines.size();
  EXPECT_NE(log.lines[0].find("registered after that clip was made"), std::string::npos) << log.lines[0];
  // Lets go of the test's own reference before looking the name up again: the refused 30 sample
  // recipe must not take over even then.
  clip.reset();
  EXPECT_EQ(audio::ClipLibrary::Get().Find("catalogue_test_late")->samples.size(), 20u);
  EXPECT_EQ(audio::StandardClipNames().size(), after.size());
}

}  // namespace
}  // namespace ts
