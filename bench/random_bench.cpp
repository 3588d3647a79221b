// The random engine's cost: a reseed (the passes reseed once per pass and, in the 7-day passes,
// once per attempt), and a draw.
#include <benchmark/benchmark.h>

#include "core/random.h"

namespace {

void BM_Reseed(benchmark::State& state) {
    orv::seed_random(1);
    for (auto _ : state) orv::reseed_random();
}
BENCHMARK(BM_Reseed);

void BM_ReseedAndDraw(benchmark::State& state) {
    orv::seed_random(1);
    for (auto _ : state) {
        orv::reseed_random();
        benchmark::DoNotOptimize(orv::rand(7));
    }
}
BENCHMARK(BM_ReseedAndDraw);

void BM_Draw(benchmark::State& state) {
    orv::seed_random(1);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(orv::rand(n));
}
BENCHMARK(BM_Draw)->Arg(7)->Arg(1000000);

}  // namespace

BENCHMARK_MAIN();
