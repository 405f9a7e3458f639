// Windows-1250 conversion per character class: every class should cost about
// what plain digits cost, per byte of input. Each input is 1 MiB of one class.
//   build/bench/charset_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <string>

#include "platform/runtime/text/charset.h"

namespace {

// 1 MiB made of `unit` repeated (cut at a whole unit).
std::string Repeated(const std::string& unit) {
  std::string text;
  const std::size_t size = std::size_t{1} << 20;
  text.reserve(size);
  while (text.size() + unit.size() <= size) text += unit;
  return text;
}

void ToCp1250(benchmark::State& state, const std::string& unit) {
  const std::string text = Repeated(unit);
  for (auto _ : state) {
    runtime::Cp1250String out = runtime::Utf8ToCp1250(text);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void ToCp1250InPlace(benchmark::State& state, const std::string& unit) {
  const std::string text = Repeated(unit);
  std::string work;
  for (auto _ : state) {
    state.PauseTiming();
    work = text;
    state.ResumeTiming();
    runtime::Utf8ToCp1250InPlace(work);
    benchmark::DoNotOptimize(work.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void ToUtf8(benchmark::State& state, const std::string& unit) {
  const runtime::Cp1250String text = runtime::Utf8ToCp1250(Repeated(unit));
  for (auto _ : state) {
    std::string out = runtime::Cp1250ToUtf8(text);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

// The classes: ASCII digits; Czech letters (two bytes, all in Windows-1250);
// emoji (four bytes, none in it); combining acute accents (two bytes, none);
// bytes that are not UTF-8 at all; and all of them mixed.
const std::string kDigits = "0123456789";
const std::string kCzech = "ěščřžýáíéůúťďň";
const std::string kEmoji = "\xF0\x9F\x98\x80\xF0\x9F\x8C\x8D";
const std::string kCombining = "\xCC\x81";
const std::string kInvalid = "\xFF\xC3\x28\xE2\x82";
const std::string kMixed = "12,5 ě \xF0\x9F\x98\x80\xCC\x81\xFF";

#define CLASSES(fn)                                       \
  BENCHMARK_CAPTURE(fn, digits, kDigits);                 \
  BENCHMARK_CAPTURE(fn, czech, kCzech);                   \
  BENCHMARK_CAPTURE(fn, emoji, kEmoji);                   \
  BENCHMARK_CAPTURE(fn, combining_marks, kCombining);     \
  BENCHMARK_CAPTURE(fn, invalid_utf8, kInvalid);          \
  BENCHMARK_CAPTURE(fn, mixed, kMixed)

CLASSES(ToCp1250);
CLASSES(ToCp1250InPlace);
BENCHMARK_CAPTURE(ToUtf8, digits, kDigits);
BENCHMARK_CAPTURE(ToUtf8, czech, kCzech);

}  // namespace

BENCHMARK_MAIN();
