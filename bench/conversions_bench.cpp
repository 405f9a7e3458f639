// Our conversions beside glibc's on the same inputs, in one run:
//   text to number: TryTextToFloat vs strtold
//   number to text: FloatToText vs snprintf("%.15Lg") and std::to_chars(double, general, 15)
//   the products and stores of a click, and the whole compute action on typical entries.
// Each iteration covers the 16 entries (or their 32 results) below.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "calc/sphere.h"
#include "platform/runtime/double_store.h"
#include "platform/runtime/float_to_text.h"
#include "platform/runtime/text_to_float.h"

namespace {

// What people type: short integers, decimals, the odd exponent.
const std::vector<std::string> kEntries = {"1",      "2",       "3",          "0.5",   "0.25", "10",
                                           "100000", "0.001",   "12.75",      "3.14159", "42",  "7.5e3",
                                           "1e-5",   "123.456", "0.000123", "99999.99"};

// The numbers the program formats: volumes and surfaces of those entries.
std::vector<double> Results() {
  std::vector<double> out;
  for (const auto& e : kEntries) {
    const double r = runtime::StoreDouble(*runtime::TryTextToFloat(e, '.'));
    out.push_back(runtime::StoreDouble(calc::SphereVolume(r)));
    out.push_back(runtime::StoreDouble(calc::SphereSurface(r)));
  }
  return out;
}

void BM_TextToFloat_Ours(benchmark::State& state) {
  for (auto _ : state)
    for (const auto& e : kEntries) benchmark::DoNotOptimize(runtime::TryTextToFloat(e, '.'));
}
BENCHMARK(BM_TextToFloat_Ours);

void BM_TextToFloat_Strtold(benchmark::State& state) {
  for (auto _ : state)
    for (const auto& e : kEntries) benchmark::DoNotOptimize(std::strtold(e.c_str(), nullptr));
}
BENCHMARK(BM_TextToFloat_Strtold);

void BM_FloatToText_Ours(benchmark::State& state) {
  const auto values = Results();
  for (auto _ : state)
    for (const double v : values) benchmark::DoNotOptimize(runtime::FloatToText(v, '.'));
}
BENCHMARK(BM_FloatToText_Ours);

void BM_FloatToText_Snprintf(benchmark::State& state) {
  const auto values = Results();
  char buf[64];
  for (auto _ : state)
    for (const double v : values) {
      std::snprintf(buf, sizeof buf, "%.15Lg", static_cast<long double>(v));
      benchmark::DoNotOptimize(std::string(buf));
    }
}
BENCHMARK(BM_FloatToText_Snprintf);

void BM_FloatToText_ToChars(benchmark::State& state) {
  const auto values = Results();
  char buf[64];
  for (auto _ : state)
    for (const double v : values) {
      const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
      benchmark::DoNotOptimize(std::string(buf, res.ptr));
    }
}
BENCHMARK(BM_FloatToText_ToChars);

// The extended products of a click and their stores to double, for the same radii.
void BM_SphereProductsAndStores(benchmark::State& state) {
  std::vector<double> radii;
  for (const auto& e : kEntries) radii.push_back(runtime::StoreDouble(*runtime::TryTextToFloat(e, '.')));
  for (auto _ : state)
    for (const double r : radii) {
      benchmark::DoNotOptimize(runtime::StoreDouble(calc::SphereVolume(r)));
      benchmark::DoNotOptimize(runtime::StoreDouble(calc::SphereSurface(r)));
    }
}
BENCHMARK(BM_SphereProductsAndStores);

class NoBoxes : public calc::MessageBoxes {
 public:
  void ShowMessage(const runtime::Cp1250String& text) override { benchmark::DoNotOptimize(text.data()); }
};

void BM_ComputeSphere(benchmark::State& state) {
  NoBoxes boxes;
  calc::SphereVariables vars;
  for (auto _ : state)
    for (const auto& e : kEntries) calc::ComputeSphere(e, '.', vars, boxes);
}
BENCHMARK(BM_ComputeSphere);

}  // namespace

BENCHMARK_MAIN();
