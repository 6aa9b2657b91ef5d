#include <SDL.h>

#include "platform/audio/Audio.h"
#include "platform/engine/Log.h"

namespace ts::audio {

namespace {

class SdlDevice final : public Device {
 public:
  ~SdlDevice() override { Stop(); }

  bool Start(Mixer& mixer, std::string* err) override {
    Stop();
    ts::MarkDriverThreadsStarted();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      if (err) *err = std::string("SDL audio: SDL_InitSubSystem(SDL_INIT_AUDIO) failed: ") + SDL_GetError();
      return false;
    }
    SDL_AudioSpec want{};
    want.freq = mixer.SampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // ~23 ms at 44.1 kHz: short enough for a button's sound to feel instant
    want.callback = &SdlDevice::Callback;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware wants, so the callback always
    // sees float32 stereo at the mixer's rate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      if (err) *err = std::string("SDL audio: SDL_OpenAudioDevice failed: ") + SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void Stop() override {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback to return
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

 private:
  static void SDLCALL Callback(void* userdata, Uint8* stream, int len) {
    int frames = len / static_cast<int>(2 * sizeof(float));
    static_cast<Mixer*>(userdata)->Render(reinterpret_cast<float*>(stream), frames);
  }

  SDL_AudioDeviceID device_ = 0;
};

}  // namespace

std::unique_ptr<Device> CreateSdlDevice() { return std::make_unique<SdlDevice>(); }

}  // namespace ts::audio
