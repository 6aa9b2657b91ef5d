// Test doubles for the engine's services: they record what the game asked for.
#pragma once

#include <string>
#include <vector>

#include "platform/services/Ads.h"
#include "platform/services/Platform.h"

namespace ts {

/// Keeps the calls it got ("Init 5f3c2a1b", "LoadInterstitial", ...).
class RecordingAdNetwork : public AdNetwork {
 public:
  std::vector<std::string> calls;
  bool interstitialReady = false;
  void SetClientSideCallbacks(bool on) override {
    calls.push_back(std::string("SetClientSideCallbacks ") + (on ? "true" : "false"));
  }
  std::string GetAdvertiserId() override {
    calls.push_back("GetAdvertiserId");
    return "test-id";
  }
  void ValidateIntegration() override { calls.push_back("ValidateIntegration"); }
  void Init(const std::string& appKey) override { calls.push_back("Init " + appKey); }
  void OnApplicationPause(bool p) override {
    calls.push_back(std::string("OnApplicationPause ") + (p ? "true" : "false"));
  }
  void LoadInterstitial() override { calls.push_back("LoadInterstitial"); }
  bool IsInterstitialReady() override {
    calls.push_back("IsInterstitialReady");
    return interstitialReady;
  }
  void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
  void DisplayBanner(bool top) override { calls.push_back(std::string("DisplayBanner ") + (top ? "top" : "bottom")); }
  void HideBanner() override { calls.push_back("HideBanner"); }
  size_t Count(const std::string& call) const {
    size_t n = 0;
    for (auto& c : calls) n += c == call ? 1 : 0;
    return n;
  }
};

/// Keeps the addresses it was asked to open (after the same address check as a real opener).
class RecordingWebOpener : public WebOpener {
 public:
  std::vector<std::string> opened;
  bool Open(const std::string& url) override;
};

}  // namespace ts
