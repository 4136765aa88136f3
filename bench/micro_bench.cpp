// Micro-benchmarks of the two hot paths: number text and field reading.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "text/numbers.hpp"
#include "text/text_reader.hpp"

namespace {

void BM_PlainNumber(benchmark::State& state) {
    char text[ketrova::kNumberTextMax];
    double value = 4391520.25;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ketrova::WritePlainNumber(text, value));
        value += 0.01;
    }
}
BENCHMARK(BM_PlainNumber);

void BM_PlainNumberInteger(benchmark::State& state) {
    char text[ketrova::kNumberTextMax];
    double value = 1850;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ketrova::WritePlainNumber(text, value));
        value += 1;
    }
}
BENCHMARK(BM_PlainNumberInteger);

void BM_FieldReader(benchmark::State& state) {
    char path[] = "/tmp/ketrova-bench-XXXXXX";
    int fd = ::mkstemp(path);
    std::string line = "102.5 -88 4391520.25 6120310.5\r\n";
    std::string text;
    for (int i = 0; i < 10000; ++i) {
        text += line;
    }
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        state.SkipWithError("cannot write the input");
    }
    ::close(fd);
    for (auto _ : state) {
        ketrova::TextReader reader(path);
        double sum = 0;
        while (!reader.AtEnd()) {
            sum += reader.ReadStrictNumber();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    ::unlink(path);
}
BENCHMARK(BM_FieldReader);

}  // namespace

BENCHMARK_MAIN();
