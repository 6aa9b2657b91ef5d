#include "platform/audio/Audio.h"

namespace ts::audio {

namespace {

// Headless runs: nothing is opened and Render is never pulled, so sound state only changes
// through the game's own calls and runs stay reproducible.
class NullDevice final : public Device {
 public:
  bool Start(Mixer&, std::string*) override { return true; }
  void Stop() override {}
};

}  // namespace

std::unique_ptr<Device> CreateNullDevice() { return std::make_unique<NullDevice>(); }

}  // namespace ts::audio
