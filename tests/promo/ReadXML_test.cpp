// The feed reader against a scripted server: what it reads, in which order,
// what it fetches, and how the overlay and pop-up follow.
#include "promo/ReadXML.h"

#include "core/GameManager.h"
#include "platform/image/Picture.h"
#include "platform/net/Http.h"
#include "support/Fixtures.h"
#include "support/PictureBytes.h"

namespace ts::test {
namespace {

constexpr const char* kFeed = "https://feed.test/tarvol/tarvol.xml";

// PORTRAIT is a placeholder and not valid JSON, so this text must go through Open before it is
// loaded. Pop starts inactive and Loading starts active, so a change in either one is the reader's
// doing.
const char* kScene = R"({"objects": [
  {"prefab": "GameManager"},
  {"name": "Pop", "active": false, "components": [{"type": "Image"}],
   "children": [{"name": "Pic", "components": [{"type": "Image"}]}]},
  {"name": "Loading", "components": [{"type": "Image"}]},
  {"name": "Feed", "components": [{"type": "ReadXML", "game_id": 12, "isPortrait": PORTRAIT,
    "crossImageSprite": "/Pop/Pic:Image", "CrossPopUp": "/Pop", "LoadingPopUp": "/Loading"}]}
]})";

// The g7 entry stands before g12 on purpose. A reader that took the first entry instead of the one
// for game_id 12 would ask for seven.png, and the checks on the asked addresses would show it.
std::string Entry(const std::string& attributes) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tarvol>\n  <g7 imagel=\"https://pics.test/seven.png\"/>\n"
         "  <g12 " +
         attributes + "/>\n</tarvol>\n";
}

// Each address is different, so the asked list tells which attribute a request came from. The
// &amp; in ratetext shows whether the value was unescaped on its way to rateme_text.
const std::string kGoodEntry =
    "imagep=\"https://pics.test/tall.png\" imagel=\"https://pics.test/wide.png\" "
    "linkto=\"https://store.test/other-game\" ratetext=\"Rate us &amp; win!\" unlockmode=\"1\" "
    "downloadnow=\"https://pics.test/small.jpg\" downloadnow_goto=\"https://store.test/download\"";

// Drives the reader one step at a time. Open loads the scene and runs a frame, after which the
// feed request is waiting; AnswerFeed or http->Answer then supplies a reply, and another frame
// runs before the results are checked.
class ReadXMLTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    auto client = std::make_unique<ScriptedHttpClient>();
    // The raw pointer has to be taken before the move, which leaves `client` null. Tests use it to
    // script replies and must not touch it once another client is installed.
    http = client.get();
    Http::Install(std::move(client));
    Urls::feedUrl = kFeed;
    Clear();
  }
  void TearDown() override {
    WorldTest::TearDown();
    Http::Install(nullptr);
    Urls::feedUrl.clear();
    Clear();
  }
  // The reader keeps these values in static members, which outlive the scene and the test. With
  // isLoadOnce left true, the next Open would send no feed request at all.
  static void Clear() {
    ReadXML::isLoadOnce = false;
    ReadXML::crossPromoLink.clear();
    ReadXML::rateme_text.clear();
    ReadXML::rateme_id.clear();
    ReadXML::downloadNow_gotolink.clear();
    ReadXML::xmlDoc = XmlDocument();
    Pictures::Clear();
  }
  void Open(bool portrait = false) {
    std::string s = kScene;
    // The 8 is the length of the word PORTRAIT. The replacement goes in without quotes, so the
    // field arrives as a JSON boolean.
    s.replace(s.find("PORTRAIT"), 8, portrait ? "true" : "false");
    LoadText(s);
    Frames(1);
  }
  ReadXML* Reader() { return World::Get().FindByPath("/Feed")->GetComponent<ReadXML>(); }
  bool Shown(const char* path) { return World::Get().FindByPath(path)->activeInHierarchy(); }
  std::string PicSprite() { return World::Get().FindByPath("/Pop/Pic")->GetComponent<Image>()->sprite; }
  void AnswerFeed(const std::string& body, long status = 200) {
    // A fatal failure here leaves only this helper; the test that called it carries on.
    ASSERT_TRUE(http->Answer(kFeed, status, body));
    Frames(1);
  }
  ScriptedHttpClient* http = nullptr;
};

TEST_F(ReadXMLTest, AGoodFeedFillsTheValuesThenBothPicturesArrive) {
  Open();
  // `asked` keeps every requested address in order, answered or not, while `pending` holds those
  // still waiting for a reply.
  ASSERT_EQ(http->asked, std::vector<std::string>{kFeed});
  EXPECT_TRUE(ReadXML::isLoadOnce);
  EXPECT_TRUE(Shown("/Loading"));
  AnswerFeed(Entry(kGoodEntry));
  ReadXML* r = Reader();
  EXPECT_EQ(r->crossPromoImage, "https://pics.test/wide.png");
  EXPECT_EQ(ReadXML::crossPromoLink, "https://store.test/other-game");
  EXPECT_EQ(ReadXML::rateme_text, "Rate us & win!");
  EXPECT_EQ(ReadXML::rateme_id, "1");
  EXPECT_EQ(r->downloadnow_link, "https://pics.test/small.jpg");
  EXPECT_EQ(ReadXML::downloadNow_gotolink, "https://store.test/download");
  EXPECT_EQ(http->asked,
            (std::vector<std::string>{kFeed, "https://pics.test/wide.png", "https://pics.test/small.jpg"}));
  // Both pictures are on their way side by side; nothing shows yet.
  EXPECT_EQ(http->pending.size(), 2u);
  EXPECT_FALSE(Shown("/Pop"));
  EXPECT_TRUE(Shown("/Loading"));

  // The small picture is answered first although it was asked for last, which shows that the
  // pop-up depends on the large picture alone and not on the order of arrival.
  ASSERT_TRUE(http->Answer("https://pics.test/small.jpg", 200, MakeJpeg(120, 60)));
  Frames(1);
  // The texture field holds a key into Pictures, not the picture itself, so the size has to be
  // looked up through Find.
  const Picture* small = Pictures::Find(GameManager::instance->downloadNow_texture);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->width, 120);
  EXPECT_FALSE(Shown("/Pop"));  // the small picture does not open the pop-up

  ASSERT_TRUE(http->Answer("https://pics.test/wide.png", 200, MakePng(80, 45)));
  Frames(1);
  EXPECT_TRUE(Shown("/Pop"));
  EXPECT_FALSE(Shown("/Loading"));
  const Picture* big = Pictures::Find(PicSprite());
  ASSERT_TRUE(big);
  EXPECT_EQ(big->width, 80);
  EXPECT_EQ(big->height, 45);
}

TEST_F(ReadXMLTest, PortraitReadsImagepLandscapeReadsImagel) {
  for (bool portrait : {true, false}) {
    SCOPED_TRACE(portrait);
    Clear();
    // Emptied on each pass so that index 0 is again the feed and index 1 the large picture. The
    // picture requests of the first pass are never answered, so `pending` has to be emptied as
    // well.
    http->asked.clear();
    http->pending.clear();
    Open(portrait);
    AnswerFeed(Entry(kGoodEntry));
    const std::string want = portrait ? "https://pics.test/tall.png" : "https://pics.test/wide.png";
    EXPECT_EQ(Reader()->crossPromoImage, want);
    ASSERT_GE(http->asked.size(), 2u);
    EXPECT_EQ(http->asked[1], want);
  }
}

TEST_F(ReadXMLTest, ASecondStartFetchesNothingAndDropsTheOverlayAtOnce) {
  Open();
  AnswerFeed(Entry(kGoodEntry));
  const size_t asked = http->asked.size();
  // Opening again reloads the scene and makes a new reader, but the static isLoadOnce is still
  // true from the first one.
  Open();
  EXPECT_EQ(http->asked.size(), asked);
  EXPECT_FALSE(Shown("/Loading"));
  // Even when the first attempt failed.
  Clear();
  Open();
  ASSERT_TRUE(http->Fail(kFeed, "Could not resolve host: feed.test"));
  Frames(1);
  Open();
  // Only the Open right after Clear added a request. The failed attempt still counts as the one
  // load, so the last Open does not try again.
  EXPECT_EQ(http->asked.size(), asked + 1);
  EXPECT_FALSE(Shown("/Loading"));
}

TEST_F(ReadXMLTest, ANetworkErrorDropsTheOverlayLogsAndFetchesNoPicture) {
  LogCapture log;
  Open();
  ASSERT_TRUE(http->Fail(kFeed, "Could not resolve host: feed.test"));
  Frames(1);
  EXPECT_FALSE(Shown("/Loading"));
  EXPECT_TRUE(log.Contains("Error While Sending: Could not resolve host: feed.test"));
  EXPECT_EQ(http->asked.size(), 1u);
  EXPECT_TRUE(ReadXML::rateme_text.empty());
  EXPECT_TRUE(ReadXML::crossPromoLink.empty());
}

TEST_F(ReadXMLTest, OfflineLooksLikeANetworkError) {
  // With no client installed the request fails without any scripted answer, so nothing below may
  // use `http`. The attempt still sets isLoadOnce.
  Http::Install(nullptr);
  LogCapture log;
  Open();
  EXPECT_FALSE(Shown("/Loading"));
  EXPECT_TRUE(log.Contains("Error While Sending: "));
  EXPECT_TRUE(ReadXML::isLoadOnce);
}

TEST_F(ReadXMLTest, ASlowServerKeepsTheOverlayTenSecondsAndThePopUpStillComes) {
  Open();
  // The two waits bracket the ten-second limit: the overlay must still be up after 9.9 seconds and
  // gone after 10.05.
  Seconds(9.9);
  EXPECT_TRUE(Shown("/Loading"));
  Seconds(0.15);
  EXPECT_FALSE(Shown("/Loading"));
  // The feed is answered about 15 seconds in, long after the overlay went, and the late picture
  // must open the pop-up without bringing the overlay back.
  Seconds(5);
  AnswerFeed(Entry(kGoodEntry));
  ASSERT_TRUE(http->Answer("https://pics.test/wide.png", 200, MakePng(16, 9)));
  Frames(1);
  EXPECT_TRUE(Shown("/Pop"));
  EXPECT_FALSE(Shown("/Loading"));
}

TEST_F(ReadXMLTest, TheOverlayTimerStopsWhileTheGameIsPaused) {
  Open();
  Time::timeScale = 0;
  // Twelve seconds would be enough to end the overlay if paused time counted towards its ten.
  Seconds(12);
  EXPECT_TRUE(Shown("/Loading"));
  Time::timeScale = 1;
  Seconds(10.1);
  EXPECT_FALSE(Shown("/Loading"));
}

TEST_F(ReadXMLTest, AReplyThatIsNoFeedChangesNothing) {
  struct Case {
    const char* what;
    long status;
    std::string body;
  } cases[] = {
      {"error page", 502, "<html><body><h1>502 Bad Gateway</h1><hr></body></html>"},
      {"error text", 404, "Not Found"},
      {"document type", 200,
       "<!DOCTYPE t [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><tarvol><g12 linkto=\"&x;\"/></tarvol>"},
      {"no entry", 200, "<tarvol><g1 linkto=\"https://one.test/\"/></tarvol>"},
      {"entry g7 only", 200, "<tarvol><g7 " + kGoodEntry + "/></tarvol>"},
      {"entry not under tarvol", 200, "<feed><g12 " + kGoodEntry + "/></feed>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    // A marker value tells "left alone" apart from "overwritten with an empty text", which a
    // cleared field could not.
    ReadXML::rateme_text = "kept";
    http->asked.clear();
    Open();
    AnswerFeed(c.body, c.status);
    EXPECT_EQ(ReadXML::rateme_text, "kept");
    EXPECT_TRUE(ReadXML::crossPromoLink.empty());
    EXPECT_EQ(http->asked.size(), 1u);  // no picture fetched
    // An unusable reply is handled differently from a network error, which drops the overlay at
    // once.
    EXPECT_TRUE(Shown("/Loading"));     // the overlay waits for its ten seconds
    Seconds(10.1);
    EXPECT_FALSE(Shown("/Loading"));
  }
}

TEST_F(ReadXMLTest, AMissingAttributeStopsTheReadingThereKeepingEarlierValues) {
  // The order of reading; each case leaves one attribute out.
  const char* order[] = {"imagel", "linkto", "ratetext", "unlockmode", "downloadnow", "downloadnow_goto"};
  for (int missing = 0; missing < 6; ++missing) {
    SCOPED_TRACE(order[missing]);
    Clear();
    // These four are static and would carry over between scenes, so they get a visible old value.
    // The image and downloadnow_link belong to the new reader and start empty, hence the ""
    // entries in `before`.
    ReadXML::crossPromoLink = ReadXML::rateme_text = ReadXML::rateme_id = ReadXML::downloadNow_gotolink = "old";
    http->asked.clear();
    std::string attrs;
    const char* values[] = {"https://pics.test/wide.png",  "https://store.test/x", "Rate!", "0",
                            "https://pics.test/small.jpg", "https://store.test/dl"};
    for (int i = 0; i < 6; ++i)
      if (i != missing) attrs += std::string(order[i]) + "=\"" + values[i] + "\" ";
    Open();
    AnswerFeed(Entry(attrs));
    ReadXML* r = Reader();
    const std::string got[] = {r->crossPromoImage, ReadXML::crossPromoLink, ReadXML::rateme_text,
                               ReadXML::rateme_id, r->downloadnow_link,     ReadXML::downloadNow_gotolink};
    const std::string before[] = {"", "old", "old", "old", "", "old"};
    // With ratetext missing (index 2), the image and the link hold new values, rateme_text,
    // rateme_id and the goto link stay "old", and downloadnow_link stays empty.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], i < missing ? values[i] : before[i]) << order[i];
    // No picture is requested even when only the last attribute is missing, so the downloads wait
    // until the whole entry has been read.
    EXPECT_EQ(http->asked.size(), 1u);
  }
}

TEST_F(ReadXMLTest, AFailedPictureIsLoggedAndShowsNothing) {
  // Both pictures get the same reply in each case. The truncated one keeps 60 bytes: the PNG
  // signature and header chunk take 33, so the size can still be read and the cut falls in what
  // follows.
  struct Case {
    const char* what;
    long status;
    std::string body;
    const char* log;
  } cases[] = {
      {"not found", 404, "<h1>gone</h1>", "HTTP error 404: <h1>gone</h1>"},
      {"huge claim", 200, PngClaiming(100000, 100000), "100000 x 100000 pixels is larger"},
      {"truncated", 200, MakePng(40, 40).substr(0, 60), "PNG refused"},
      {"not a picture", 200, "<html>hello</html>", "not a PNG or JPEG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    // Drops the instance of the case before, so that the downloadNow_texture check below looks at
    // the manager of the scene loaded for this case.
    GameManager::instance.reset();
    LogCapture log;
    Open();
    AnswerFeed(Entry(kGoodEntry));
    ASSERT_TRUE(http->Answer("https://pics.test/wide.png", c.status, c.body));
    ASSERT_TRUE(http->Answer("https://pics.test/small.jpg", c.status, c.body));
    Frames(1);
    EXPECT_FALSE(Shown("/Pop"));
    // A failed picture does not take the overlay down, unlike a feed that fails on the network.
    EXPECT_TRUE(Shown("/Loading"));
    EXPECT_TRUE(PicSprite().empty());
    EXPECT_TRUE(GameManager::instance->downloadNow_texture.empty());
    EXPECT_TRUE(log.Contains(c.log));
  }
}

TEST_F(ReadXMLTest, APictureAddressThatIsNotHttpsIsRefused) {
  LogCapture log;
  Open();
  // One address uses http and the other file, so both picture requests are put to the test in a
  // single feed.
  AnswerFeed(
      Entry("imagel=\"http://pics.test/wide.png\" linkto=\"https://s.test/\" ratetext=\"r\" unlockmode=\"1\" "
            "downloadnow=\"file:///etc/passwd\" downloadnow_goto=\"https://s.test/d\""));
  EXPECT_EQ(http->asked.size(), 1u);  // neither reached the network
  EXPECT_TRUE(log.Contains("only https addresses are fetched"));
  EXPECT_FALSE(Shown("/Pop"));
}

TEST_F(ReadXMLTest, ACallbackThatFailsStillReleasesItsRequest) {
  // A scene without the pop-up's image: the picture arrives and has nowhere to go.
  LoadText(R"({"objects": [{"prefab": "GameManager"}, {"name": "Loading"},
    {"name": "Feed", "components": [{"type": "ReadXML", "game_id": 12, "LoadingPopUp": "/Loading"}]}]})");
  Frames(1);
  AnswerFeed(Entry(kGoodEntry));
  LogCapture log;
  std::weak_ptr<HttpRequest> watched;
  // front() on an empty container is undefined, so the test has to stop here if no request is
  // waiting.
  ASSERT_FALSE(http->pending.empty());
  // The large picture is requested first, so it is at the front. A weak pointer watches the
  // request without keeping it alive, which would defeat the check at the end.
  watched = http->pending.front().req;
  ASSERT_TRUE(http->Answer("https://pics.test/wide.png", 200, MakePng(8, 8)));
  Frames(1);
  EXPECT_TRUE(log.Contains("picture from https://pics.test/wide.png"));
  // Expired means the last owner has let go, even though the handler had no image to put the
  // picture in and ended in a logged error.
  EXPECT_TRUE(watched.expired());
}

}  // namespace
}  // namespace ts::test
