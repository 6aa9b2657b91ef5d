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

namespace Ads {
AdNetwork& Get();
void Install(std::unique_ptr<AdNetwork> network);
/// The application key, a build setting.
const char* AppKey();
}  // namespace Ads

}  // namespace ts
