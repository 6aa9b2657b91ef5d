// The ad network SDK as the game sees it. The offline network makes no
// network call, logs each request and never has an ad ready; tests install
// a recording one.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ts {

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual void SetClientSideCallbacks(bool on) = 0;
  virtual std::string GetAdvertiserId() = 0;
  virtual void ValidateIntegration() = 0;
  virtual void Init(const std::string& appKey) = 0;
  virtual void OnApplicationPause(bool paused) = 0;
  virtual void LoadInterstitial() = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void DisplayBanner(bool top) = 0;
  virtual void HideBanner() = 0;
};

/// Logs every request, never has an ad.
class OfflineAdNetwork : public AdNetwork {
 public:
  void SetClientSideCallbacks(bool on) override;
  std::string GetAdvertiserId() override;
  void ValidateIntegration() override;
  void Init(const std::string& appKey) override;
  void OnApplicationPause(bool paused) override;
  void LoadInterstitial() override;
  bool IsInterstitialReady() override;
  void ShowInterstitial() override;
  void DisplayBanner(bool top) override;
  void HideBanner() override;
};

/// Keeps the calls it got ("Init 5f3c2a1b", "LoadInterstitial", ...).
class RecordingAdNetwork : public AdNetwork {
 public:
  std::vector<std::string> calls;
  bool interstitialReady = false;
  void SetClientSideCallbacks(bool on) override { calls.push_back(std::string("SetClientSideCallbacks ") + (on ? "true" : "false")); }
  std::string GetAdvertiserId() override { calls.push_back("GetAdvertiserId"); return "test-id"; }
  void ValidateIntegration() override { calls.push_back("ValidateIntegration"); }
  void Init(const std::string& appKey) override { calls.push_back("Init " + appKey); }
  void OnApplicationPause(bool p) override { calls.push_back(std::string("OnApplicationPause ") + (p ? "true" : "false")); }
  void LoadInterstitial() override { calls.push_back("LoadInterstitial"); }
  bool IsInterstitialReady() override { calls.push_back("IsInterstitialReady"); return interstitialReady; }
  void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
  void DisplayBanner(bool top) override { calls.push_back(std::string("DisplayBanner ") + (top ? "top" : "bottom")); }
  void HideBanner() override { calls.push_back("HideBanner"); }
  size_t Count(const std::string& call) const {
    size_t n = 0;
    for (auto& c : calls) n += c == call ? 1 : 0;
    return n;
  }
};

namespace Ads {
AdNetwork& Get();
void Install(std::unique_ptr<AdNetwork> network);
/// The application key, a build setting.
const char* AppKey();
}  // namespace Ads

}  // namespace ts
