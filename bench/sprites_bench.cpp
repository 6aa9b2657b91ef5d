// Start-up cost of the interface sprites: the whole set at the sizes the
// interface asks for, and each sprite alone at 128 px to spot a slow one.
#include <benchmark/benchmark.h>

#include "platform/render/sprites/Sprites.h"

using namespace ts::sprites;

static void BM_DrawAllSprites(benchmark::State& st) {
  const int size = int(st.range(0));
  const std::vector<std::string> names = Names();
  SpriteImage img;
  for (auto _ : st) {
    for (const std::string& n : names) {
      Draw(n, size, img);
      benchmark::DoNotOptimize(img.rgba.data());
    }
  }
  st.counters["sprites"] = double(names.size());
  st.counters["Mpx/s"] = benchmark::Counter(double(names.size()) * size * size * 1e-6 * double(st.iterations()),
                                            benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawAllSprites)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  for (const std::string& name : Names()) {
    benchmark::RegisterBenchmark(("BM_Draw128/" + name).c_str(), [name](benchmark::State& st) {
      SpriteImage img;
      for (auto _ : st) {
        Draw(name, 128, img);
        benchmark::DoNotOptimize(img.rgba.data());
      }
    })->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
