/*
 * Holds the one ad network the program talks to, and implements the offline one, which answers
 * with log lines and empty results. Callers reach the current network through Ads::Get, and
 * Install swaps it for the whole process.
 */
#include "platform/services/Ads.h"

#include "platform/engine/Log.h"

namespace ts {

void OfflineAdNetwork::SetClientSideCallbacks(bool on) {
  LogInfo("ads", std::string("client-side callbacks ") + (on ? "on" : "off"));
}
std::string OfflineAdNetwork::GetAdvertiserId() {
  LogInfo("ads", "advertiser id requested (offline: none)");
  return "";
}
void OfflineAdNetwork::ValidateIntegration() { LogInfo("ads", "integration check (offline)"); }
void OfflineAdNetwork::Init(const std::string&) { LogInfo("ads", "init (offline, no network call)"); }
void OfflineAdNetwork::OnApplicationPause(bool paused) { LogInfo("ads", paused ? "app paused" : "app resumed"); }
void OfflineAdNetwork::LoadInterstitial() { LogInfo("ads", "interstitial load requested (offline)"); }
// Stays false even after LoadInterstitial, and is the one call here that logs nothing.
bool OfflineAdNetwork::IsInterstitialReady() { return false; }
void OfflineAdNetwork::ShowInterstitial() { LogInfo("ads", "interstitial show requested (offline: none)"); }
void OfflineAdNetwork::DisplayBanner(bool top) {
  LogInfo("ads", std::string("banner requested at the ") + (top ? "top" : "bottom"));
}
void OfflineAdNetwork::HideBanner() { LogInfo("ads", "banner hidden"); }

namespace Ads {
namespace {
// Starts with the offline network on first use.
std::unique_ptr<AdNetwork>& Slot() {
  static std::unique_ptr<AdNetwork> n = std::make_unique<OfflineAdNetwork>();
  return n;
}
}  // namespace
// The reference is good until the next Install, which destroys the network behind it, so fetch it
// anew rather than keep it.
AdNetwork& Get() { return *Slot(); }
void Install(std::unique_ptr<AdNetwork> network) {
  Slot() = network ? std::move(network) : std::make_unique<OfflineAdNetwork>();
}
}  // namespace Ads

}  // namespace ts
