// The benchmark programs' main: what the benchmarks started is ended once they have run, while every static
// is still there.
#include <benchmark/benchmark.h>

#include "bench_end.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  orvabench::runEndOfRun();
  return 0;
}
