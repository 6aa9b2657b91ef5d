// The promotion feed's costs: reading a feed, decoding its two pictures (on
// the download thread in the game), the worst picture the limits let in, and
// what a request in flight costs the menu's frame on the main thread.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <netinet/in.h>
#include <png.h>
#include <sys/socket.h>
#include <unistd.h>
// jpeglib.h wants size_t and FILE declared first.
#include <jpeglib.h>
#include <cstdio>

#include <cstring>
#include <string>
#include <vector>

#include "platform/BuildSettings.h"
#include "platform/engine/Engine.h"
#include "platform/image/Picture.h"
#include "platform/net/Http.h"
#include "platform/runner/Runner.h"
#include "platform/scene/SceneFile.h"
#include "platform/services/Platform.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/Widgets.h"
#include "platform/xml/Xml.h"
#include "promo/ReadXML.h"

namespace ts {
namespace {

// A feed as a studio with twenty games would publish it.
std::string Feed() {
  // Each entry is an element g1 to g20 with its data in attributes. Ampersands in links are
  // written as &amp; because a bare one is not valid XML.
  std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tarvol>\n";
  for (int g = 1; g <= 20; ++g) {
    std::string n = std::to_string(g);
    s += "  <g" + n + " imagep=\"https://cdn.example/promo/" + n +
         "/portrait.jpg\" imagel=\"https://cdn.example/promo/" + n +
         "/landscape.jpg\" linkto=\"https://play.example/store/apps/details?id=com.example.game" + n +
         "&amp;ref=cross\" ratetext=\"Enjoying game " + n +
         "? Rate us five stars!\" unlockmode=\"1\" downloadnow=\"https://cdn.example/promo/" + n +
         "/small.png\" downloadnow_goto=\"https://play.example/store/apps/details?id=com.example.game" + n + "\"/>\n";
  }
  return s + "</tarvol>\n";
}

// Gradients with a little noise, so the files compress like real art, not a flat fill.
std::vector<uint8_t> Art(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  // A fixed seed gives the same pixels, and so the same work to decode, on every run.
  uint32_t seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The unsigned arithmetic wraps at 32 bits by definition, which the generator relies on.
      seed = seed * 1664525u + 1013904223u;
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      // Scales the column to a byte: at width 880, column 440 gives 127 and the last column, 879,
      // gives 254.
      p[0] = static_cast<uint8_t>(x * 255 / w);
      p[1] = static_cast<uint8_t>(y * 255 / h);
      // Takes the noise from the generator's top byte and masks it to 0..63, enough to keep the
      // file from compressing to almost nothing.
      p[2] = static_cast<uint8_t>((seed >> 24) & 0x3f);
      p[3] = 255;
    }
  return px;
}

std::string Png(int w, int h) {
  std::vector<uint8_t> px = Art(w, h);
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(w);
  img.height = static_cast<png_uint_32>(h);
  img.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With no buffer given, libpng only works out the size; the second call writes the bytes, and
  // the resize then trims to what was written.
  png_image_write_to_memory(&img, nullptr, &size, 0, px.data(), 0, nullptr);
  std::string out(size, '\0');
  png_image_write_to_memory(&img, out.data(), &size, 0, px.data(), 0, nullptr);
  out.resize(size);
  return out;
}

std::string Jpeg(int w, int h) {
  std::vector<uint8_t> px = Art(w, h);
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  // Starting from a null pointer makes the library allocate the output buffer itself and grow it
  // as needed; the caller then has to free it.
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = 4;
  c.in_color_space = JCS_EXT_RGBA;
  // Needs the input colour space set above, and must come before the quality call, since it resets
  // the quantisation tables to their defaults.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 85, TRUE);
  jpeg_start_compress(&c, TRUE);
  // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = &px[static_cast<size_t>(c.next_scanline) * w * 4];
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  // Copied only after jpeg_finish_compress, which flushes the last data and settles the pointer
  // and size.
  std::string out(reinterpret_cast<char*>(mem), size);
  jpeg_destroy_compress(&c);
  std::free(mem);
  return out;
}

// Parses the whole feed again on each call, then looks up one entry past the middle and reads six
// of its attributes. A feed that does not parse aborts the run, so a failure is never timed as a
// fast read.
void ReadEntry(const std::string& feed) {
  XmlDocument doc;
  if (!doc.Parse(feed)) std::abort();
  XmlElement e = doc.SelectSingleNode("tarvol/g12");
  for (const char* a : {"imagel", "linkto", "ratetext", "unlockmode", "downloadnow", "downloadnow_goto"})
    benchmark::DoNotOptimize(e.Attribute(a));
}

// The callers encode the sample while making the argument, so that work stays outside the timed
// loop.
void Decode(benchmark::State& state, const std::string& bytes) {
  for (auto _ : state) {
    // Made afresh for each pass, so the time includes allocating and releasing the pixels.
    Picture p;
    std::string err;
    if (!DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), p, err)) std::abort();
    benchmark::DoNotOptimize(p.rgba.data());
  }
  state.counters["file_KiB"] = static_cast<double>(bytes.size()) / 1024.0;
  // Counts the encoded file's bytes, so the reported throughput is not in pixels.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_ReadFeed(benchmark::State& state) {
  const std::string feed = Feed();
  for (auto _ : state) ReadEntry(feed);
  state.counters["feed_KiB"] = static_cast<double>(feed.size()) / 1024.0;
}
BENCHMARK(BM_ReadFeed);

void BM_DecodeCrossPromoPng_880x500(benchmark::State& s) { Decode(s, Png(880, 500)); }
BENCHMARK(BM_DecodeCrossPromoPng_880x500)->Unit(benchmark::kMillisecond);
void BM_DecodeCrossPromoJpeg_880x500(benchmark::State& s) { Decode(s, Jpeg(880, 500)); }
BENCHMARK(BM_DecodeCrossPromoJpeg_880x500)->Unit(benchmark::kMillisecond);
void BM_DecodeDownloadNowPng_240x130(benchmark::State& s) { Decode(s, Png(240, 130)); }
BENCHMARK(BM_DecodeDownloadNowPng_240x130)->Unit(benchmark::kMillisecond);
// The largest picture the limits let through: what the download thread may spend.
void BM_DecodeLargestAllowedPng_4096x4096(benchmark::State& s) { Decode(s, Png(4096, 4096)); }
// At four bytes a pixel this is 64 MiB of pixels per decode, so the count is fixed at three
// passes.
BENCHMARK(BM_DecodeLargestAllowedPng_4096x4096)->Unit(benchmark::kMillisecond)->Iterations(3);

// The menu's frame with the feed's request in flight on the download thread
// (a local port that accepts the connection and never answers) and without.
void MenuFrames(benchmark::State& state, bool inFlight) {
  int listener = -1;
  World::Get().Reset();
  ReadXML::isLoadOnce = false;  // the framework calls this more than once
  Prefs::Install(PrefsStore::OpenInMemory());
  Prefs::SetInt("privacy", 1);
  SceneFile::SetContentDir(build::ContentDir());
  SceneFile::Install();
  UiSystem::Get();
  Tweens::Get();
  if (inFlight) {
    // Nothing here calls accept: the kernel completes the connection for a listening socket, and
    // the client then waits for a TLS reply that never comes.
    listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // The port is left at zero, so the system picks a free one; getsockname reads back which, for
    // the feed's address.
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener, 4) != 0) std::abort();
    getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    Urls::feedUrl = "https://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/tarvol/tarvol.xml";
    Http::Install(MakeCurlHttpClient({}));
  }
  std::string err;
  if (!World::Get().LoadSceneNow("Menu", &err)) std::abort();
  // Half a second of game time, untimed, for the menu to settle and the request to start.
  for (int i = 0; i < 30; ++i) Runner::Frame(1.0f / 60.0f);
  // Without a live request the loop would time the idle menu under the wrong name. The same check
  // after the loop catches a request that ended partway.
  if (inFlight && Http::Client().InFlight() == 0) {
    state.SkipWithError("the feed request is not in flight");
    return;
  }
  for (auto _ : state) Runner::Frame(1.0f / 60.0f);
  if (inFlight && Http::Client().InFlight() == 0) state.SkipWithError("the request ended during the run");
  Http::FrameStats stats = Http::BusyFrameStats();
  if (inFlight) state.counters["longest_frame_ms"] = stats.longest;
  Http::Install(nullptr);
  World::Get().Reset();
  // Cleared so that this run's port does not carry over into the next benchmark.
  Urls::feedUrl.clear();
  // Closed last, once the client is gone, so that the waiting request is not cut off by the socket
  // going away.
  if (listener >= 0) close(listener);
}
void BM_MenuFrame_Idle(benchmark::State& s) { MenuFrames(s, false); }
BENCHMARK(BM_MenuFrame_Idle)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
void BM_MenuFrame_RequestInFlight(benchmark::State& s) { MenuFrames(s, true); }
BENCHMARK(BM_MenuFrame_RequestInFlight)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// VmRSS / VmHWM of this process in KiB.
long StatusKiB(const char* key) {
  // The key has to include its colon and match from the start of a line. atol skips the padding
  // and stops at the unit, so "VmRSS:   5120 kB" gives 5120. The result is -1 when the file cannot
  // be opened or no line matches.
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long v = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, key, std::strlen(key)) == 0) v = std::atol(line + std::strlen(key));
  std::fclose(f);
  return v;
}

}  // namespace
}  // namespace ts

// Before the timed runs: the peak memory one feed read and both pictures take.
int main(int argc, char** argv) {
  using namespace ts;
  const std::string feed = Feed(), big = Png(880, 500), small = Png(240, 130);
  // Give back what making the samples took, then restart the peak from here.
  malloc_trim(0);
  // Writing 5 here makes Linux set the peak (VmHWM) back to the memory in use now. If the file
  // cannot be opened the peak still covers making the samples, and the growth printed below comes
  // out larger.
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
  // Current use, taken after the reset, is the baseline that the later peak is compared with.
  const long before = StatusKiB("VmRSS:");
  {
    ReadEntry(feed);
    // Both pictures stay alive until the peak is read, so it covers the two together. At four
    // bytes a pixel they hold 1,760,000 and 124,800 bytes, about 1.80 MiB.
    Picture a, b;
    std::string err;
    DecodePicture(reinterpret_cast<const uint8_t*>(big.data()), big.size(), a, err);
    DecodePicture(reinterpret_cast<const uint8_t*>(small.data()), small.size(), b, err);
    std::printf("feed read + both pictures decoded: peak memory grew by %.2f MiB (pixels kept: %.2f MiB)\n",
                static_cast<double>(StatusKiB("VmHWM:") - before) / 1024.0,
                static_cast<double>(a.rgba.size() + b.rgba.size()) / (1024.0 * 1024.0));
  }
  // Started only after the memory figure is printed, because the benchmarks would raise the peak
  // themselves.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
