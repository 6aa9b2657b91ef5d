#include "promo/ReadXML.h"

#include "core/GameManager.h"
#include "platform/engine/ReflectionBuilder.h"
#include "platform/image/Picture.h"
#include "platform/services/Platform.h"

namespace ts {

TS_REFLECT(ReadXML) {
  c.Field("isPortrait", &ReadXML::isPortrait);
  c.Field("crossPromoImage", &ReadXML::crossPromoImage);
  c.Static("crossPromoLink", &ReadXML::crossPromoLink);
  c.Field("crossImageSprite", &ReadXML::crossImageSprite);
  c.Field("donwloadNowImageSprite", &ReadXML::donwloadNowImageSprite);
  c.Field("CrossPopUp", &ReadXML::CrossPopUp);
  c.Field("LoadingPopUp", &ReadXML::LoadingPopUp);
  c.Static("rateme_text", &ReadXML::rateme_text);
  c.Static("rateme_id", &ReadXML::rateme_id);
  c.Field("game_id", &ReadXML::game_id);
  c.Static("isMultiplayer", &ReadXML::isMultiplayer);
  c.Static("isLoadOnce", &ReadXML::isLoadOnce);
  c.Field("downloadnow_link", &ReadXML::downloadnow_link);
  c.Static("downloadNow_gotolink", &ReadXML::downloadNow_gotolink);
}

namespace {

constexpr float kOverlaySeconds = 10;

// Replies from outside end up in the log: keep them short and on one line.
std::string ForLog(const std::string& text) {
  std::string out;
  for (unsigned char ch : text.substr(0, 160)) out += (ch < 0x20 || ch == 0x7f) ? ' ' : static_cast<char>(ch);
  if (text.size() > 160) out += "...";
  return out;
}

}  // namespace

std::string ReadXML::FeedAddress() {
  if (!Urls::feedUrl.empty()) return Urls::feedUrl;
  return std::string(Urls::FeedHost()) + "/tarvol/tarvol.xml";
}

void ReadXML::Start() {
  if (isLoadOnce) {
    LoadingPopUp->SetActive(false);
    return;
  }
  StartSequence(GetRequest(FeedAddress()));
  StartSequence(SkipCrossAd());
  isLoadOnce = true;
}

Sequence ReadXML::GetRequest(std::string uri) {
  HttpHandle req = Http::Get(uri, HttpLimits::Text());
  if (!req->isDone) co_await WaitFor(req);
  if (req->result == HttpResult::ConnectionError) {
    LogWarning("promo", "Error While Sending: " + req->error);
    LoadingPopUp->SetActive(false);
    co_return;
  }
  // An error status still carries a body; it is read like any reply and an
  // error page simply fails to parse.
  xmlDoc = XmlDocument();
  if (!xmlDoc.Parse(req->body)) {
    LogWarning("promo", "feed from " + ForLog(uri) + " refused: " + xmlDoc.error());
    co_return;
  }
  if (!readDataToVariables()) co_return;
  DownloadImage(crossPromoImage);
  DownloadImageSmall(downloadnow_link);
}

bool ReadXML::readDataToVariables() {
  const std::string path = "tarvol/g" + std::to_string(game_id);
  XmlElement entry = xmlDoc.SelectSingleNode(path);
  if (!entry) {
    LogWarning("promo", "the feed has no entry " + path);
    return false;
  }
  // Each value is taken in turn; a missing one stops the reading and the
  // later values keep what they held.
  auto take = [&](const char* attribute, std::string& into) {
    std::optional<std::string> v = entry.Attribute(attribute);
    if (!v) {
      LogWarning("promo", "the feed's entry " + path + " has no " + attribute);
      return false;
    }
    into = std::move(*v);
    return true;
  };
  return take(isPortrait ? "imagep" : "imagel", crossPromoImage) && take("linkto", crossPromoLink) &&
         take("ratetext", rateme_text) && take("unlockmode", rateme_id) && take("downloadnow", downloadnow_link) &&
         take("downloadnow_goto", downloadNow_gotolink);
}

void ReadXML::DownloadImage(std::string url) {
  StartSequence(ImageRequest(std::move(url), [this](HttpRequest& r) { OnCrossPicture(r); }));
}

void ReadXML::DownloadImageSmall(std::string url) {
  StartSequence(ImageRequestSmall(std::move(url), [this](HttpRequest& r) { OnDownloadNowPicture(r); }));
}

Sequence ReadXML::ImageRequest(std::string url, std::function<void(HttpRequest&)> callback) {
  HttpHandle req = Http::Get(url, HttpLimits::Picture());
  if (!req->isDone) co_await WaitFor(req);
  try {
    callback(*req);
  } catch (const NullReference& e) { LogError("promo", std::string("picture from ") + ForLog(url) + ": " + e.what()); }
  // The reply (and its pixels) go with `req` here, whatever the callback did.
}

Sequence ReadXML::ImageRequestSmall(std::string url, std::function<void(HttpRequest&)> callback) {
  return ImageRequest(std::move(url), std::move(callback));
}

namespace {
// A failed picture: the error, ": ", then what the server said. A reply that
// arrived but is no picture the decoder takes fails the same way.
bool PictureFailed(const HttpRequest& r) {
  if (r.result != HttpResult::Success) {
    LogWarning("promo", r.error + ": " + ForLog(r.body));
    return true;
  }
  if (r.picture.rgba.empty()) {
    LogWarning("promo", "picture from " + ForLog(r.url) + " refused: " + r.pictureError);
    return true;
  }
  return false;
}
}  // namespace

void ReadXML::OnCrossPicture(HttpRequest& r) {
  if (PictureFailed(r)) return;
  crossImageSprite->sprite = Pictures::Add(std::move(r.picture));
  CrossPopUp->SetActive(true);
  LoadingPopUp->SetActive(false);
}

void ReadXML::OnDownloadNowPicture(HttpRequest& r) {
  if (PictureFailed(r)) return;
  GameManager::instance->downloadNow_texture = Pictures::Add(std::move(r.picture));
}

Sequence ReadXML::SkipCrossAd() {
  co_await WaitSeconds(kOverlaySeconds);
  LoadingPopUp->SetActive(false);
}

}  // namespace ts
