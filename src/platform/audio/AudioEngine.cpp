#include "platform/audio/AudioEngine.h"

#include <memory>

#include "platform/engine/Log.h"

namespace ts {

namespace {

struct DeviceState {
  std::unique_ptr<audio::Device> device;
  AudioBackend backend = AudioBackend::Null;
};

DeviceState& State() {
  static DeviceState* s = new DeviceState();  // outlives every static that might still stop it
  return *s;
}

}  // namespace

audio::Mixer& AudioEngine() {
  // Leaked on purpose: audio sources release their voices in OnDestroy, which can run during
  // static destruction at exit; the mixer must still be there then.
  static audio::Mixer* mixer = [] {
    InstallSceneClips();
    return new audio::Mixer(44100);
  }();
  return *mixer;
}

bool StartAudioDevice(AudioBackend backend, std::string* err) {
  DeviceState& s = State();
  StopAudioDevice();
  audio::Mixer& mixer = AudioEngine();
  if (backend == AudioBackend::Sdl) {
    auto dev = audio::CreateSdlDevice();
    std::string why;
    if (dev->Start(mixer, &why)) {
      s.device = std::move(dev);
      s.backend = AudioBackend::Sdl;
      return true;
    }
    LogWarning("audio", "no sound device (" + why + "); playing silently");
    if (err) *err = why;
  }
  auto dev = audio::CreateNullDevice();
  dev->Start(mixer, nullptr);
  s.device = std::move(dev);
  s.backend = AudioBackend::Null;
  return backend == AudioBackend::Null;
}

void StopAudioDevice() {
  DeviceState& s = State();
  if (s.device) s.device->Stop();
  s.device.reset();
  s.backend = AudioBackend::Null;
}

AudioBackend RunningAudioBackend() { return State().backend; }

}  // namespace ts
