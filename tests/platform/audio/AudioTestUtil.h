// Small fixtures shared by the audio tests: hand-made clips, rendering helpers, log capture.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/engine/Log.h"

namespace ts::audio::test {

inline std::vector<float> SineWave(double hz, int frames, float amp = 0.5f, int rate = 44100) {
  std::vector<float> s(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i)
    s[static_cast<size_t>(i)] = amp * static_cast<float>(std::sin(2 * 3.14159265358979 * hz * i / rate));
  return s;
}

inline ClipPtr SineClip(double hz, int frames, float amp = 0.5f, int rate = 44100) {
  return ClipFromFloats("test_sine", rate, SineWave(hz, frames, amp, rate));
}

inline ClipPtr ConstClip(float value, int frames, int rate = 44100) {
  return ClipFromFloats("test_const", rate, std::vector<float>(static_cast<size_t>(frames), value));
}

/// A clip's samples in -1..1.
inline std::vector<float> Floats(const Clip& c) {
  std::vector<float> f(c.samples.size());
  for (size_t i = 0; i < f.size(); ++i) f[i] = c.Sample(i);
  return f;
}

/// Renders `frames` stereo frames in device-sized chunks and returns them interleaved.
inline std::vector<float> RenderFrames(Mixer& m, int frames, int chunk = 512) {
  std::vector<float> out(2 * static_cast<size_t>(frames));
  for (int done = 0; done < frames; done += chunk) m.Render(out.data() + 2 * done, std::min(chunk, frames - done));
  return out;
}

/// Left channel only (the mixer is mono-in, both channels equal).
inline std::vector<float> Left(const std::vector<float>& stereo) {
  std::vector<float> l(stereo.size() / 2);
  for (size_t i = 0; i < l.size(); ++i) l[i] = stereo[2 * i];
  return l;
}

inline float Peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

/// Sign changes from negative to non-negative (one per cycle of a sine).
inline int RisingCrossings(const std::vector<float>& s) {
  int n = 0;
  for (size_t i = 1; i < s.size(); ++i)
    if (s[i - 1] < 0 && s[i] >= 0) ++n;
  return n;
}

/// Index one past the last sample with |v| > eps; 0 when all silent.
inline size_t SoundingLength(const std::vector<float>& s, float eps = 1e-6f) {
  for (size_t i = s.size(); i > 0; --i)
    if (std::fabs(s[i - 1]) > eps) return i;
  return 0;
}

/// Collects log lines for the life of the object.
class LogCapture {
 public:
  LogCapture() {
    old_ = SetLogSink([this](LogLevel, const char* tag, const std::string& msg) {
      lines.push_back(std::string("[") + tag + "] " + msg);
    });
  }
  ~LogCapture() { SetLogSink(std::move(old_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::string All() const {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }
  std::vector<std::string> lines;

 private:
  LogSink old_;
};

}  // namespace ts::audio::test
