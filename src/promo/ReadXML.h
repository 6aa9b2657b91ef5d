// The promotion feed: once per run the menu fetches the studio's XML feed,
// takes this game's entry from it (the cross-promotion picture and link, the
// rate-us text, the mode flag, the download-now picture and link), then
// fetches both pictures. The cross-promotion picture opens its pop-up when it
// arrives; a loading overlay covers the wait for at most ten seconds.
//
// The values live in statics so the menu and the garage read them after the
// scene that fetched them is gone.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/net/Http.h"
#include "platform/widgets/Widgets.h"
#include "platform/xml/Xml.h"

namespace ts {

class ReadXML : public Component {
  TS_COMPONENT(ReadXML, Component)
 public:
  /// The parsed feed; a fresh empty document before every reply is parsed.
  static inline XmlDocument xmlDoc;
  /// Picks the portrait picture (imagep) rather than the landscape one (imagel).
  bool isPortrait = false;
  /// Address of the cross-promotion picture, from the feed.
  std::string crossPromoImage;
  /// Page opened by a tap on the cross-promotion picture.
  static inline std::string crossPromoLink;
  /// The pop-up's image that receives the picture.
  Ref<Image> crossImageSprite;
  /// Not used here (the garage has its own field of that name).
  Ref<Image> donwloadNowImageSprite;
  Ref<GameObject> CrossPopUp;
  Ref<GameObject> LoadingPopUp;
  /// Body of the rate-us prompt; empty until a feed gave one.
  static inline std::string rateme_text;
  /// The feed's mode flag ("unlockmode"); empty until a feed gave one.
  static inline std::string rateme_id;
  /// This game's entry in the feed is "g" + game_id.
  int game_id = 0;
  /// "1" opens the head-to-head race entry; nothing in the game sets it.
  static inline std::string isMultiplayer;
  /// True once this run's feed request has been started.
  static inline bool isLoadOnce = false;
  /// Address of the download-now picture, from the feed.
  std::string downloadnow_link;
  /// Page opened by the garage's download-now picture.
  static inline std::string downloadNow_gotolink;

  /// The feed's address: the command line's, else the build setting's host
  /// with the fixed path.
  static std::string FeedAddress();

  void Start() override;
  Sequence GetRequest(std::string uri);
  /// Copies the entry's attributes in order; false where the reading stopped.
  bool readDataToVariables();
  void DownloadImage(std::string url);
  void DownloadImageSmall(std::string url);
  /// A picture GET; the callback gets the finished request, which is then released.
  Sequence ImageRequest(std::string url, std::function<void(HttpRequest&)> callback);
  Sequence ImageRequestSmall(std::string url, std::function<void(HttpRequest&)> callback);
  Sequence SkipCrossAd();

 private:
  void OnCrossPicture(HttpRequest& req);
  void OnDownloadNowPicture(HttpRequest& req);
};

}  // namespace ts
