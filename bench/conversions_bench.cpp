// Our conversions beside the best parsers and printers, per call, on the same
// inputs in one run. Four input sets, each made by seeded code below:
//   radii    what people type: "12", "2.5", "0.001", "1e10"
//   results  the program's own results: volumes and surfaces of those radii
//   mixed    1-17 significant digits, exponents over the double range
//   wide     1-19 significant digits, exponents over the extended range
// With --fallbacks it prints instead how many inputs of each set go to the exact path.
// Also the extended products and double stores of a click on their own.
// Names are <what>/<set>/<implementation>; bench/ratios.py turns a run into a
// table of ratios against fast_float (parsing), to_chars (printing) and a
// fast_float + to_chars pipeline (the whole click).
#include <benchmark/benchmark.h>
#include <fast_float/fast_float.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "calc/constants.h"
#include "calc/formulas.h"
#include "calc/sphere.h"
#include "calc/texts.h"
#include "platform/runtime/arithmetic/double_store.h"
#include "platform/runtime/arithmetic/x87_extended.h"
#include "platform/runtime/conversions/binary_number.h"
#include "platform/runtime/conversions/float_to_text.h"
#include "platform/runtime/conversions/power_of_five.h"
#include "platform/runtime/conversions/text_to_float.h"
#include "tests/runtime/at_least_power_of_ten.h"

namespace {

using runtime::Extended;

constexpr int kSetSize = 10'000;

struct InputSet {
  std::string name{};
  std::vector<std::string> texts{};    // parsed
  std::vector<Extended> values{};      // printed by us: what the texts read as
  bool valuesFitDouble = true;         // else the printers get long double
  std::vector<double> doubles{};       // the values for the other printers
  std::vector<long double> longDoubles{};
};

// The same value as the x87's long double, for the printers of the wide set.
[[maybe_unused]] long double LongDoubleOf(runtime::SoftExtended x) { return runtime::X87Extended::FromSoft(x).Value(); }
[[maybe_unused]] long double LongDoubleOf(runtime::X87Extended x) { return x.Value(); }  // the x87 build's own

InputSet WithReferenceValues(InputSet set) {
  for (const Extended v : set.values) {
    set.doubles.push_back(v.ToDouble().value);
    set.longDoubles.push_back(LongDoubleOf(v));
  }
  return set;
}

std::string Digits(std::mt19937_64& rng, int count) {
  std::string s(static_cast<std::size_t>(count), '0');
  for (auto& c : s) c = static_cast<char>('0' + rng() % 10);
  if (s[0] == '0') s[0] = static_cast<char>('1' + rng() % 9);
  return s;
}

// "12", "2.5", "0.001", "1e10", "17.25", "0.75", "3e-3": one to four digits
// before the point, up to three after it, the odd exponent.
std::string TypedRadius(std::mt19937_64& rng) {
  switch (rng() % 5) {
    case 0: return Digits(rng, static_cast<int>(1 + rng() % 4));
    case 1: return Digits(rng, static_cast<int>(1 + rng() % 3)) + "." + Digits(rng, static_cast<int>(1 + rng() % 3));
    case 2: return "0." + std::string(rng() % 3, '0') + Digits(rng, static_cast<int>(1 + rng() % 2));
    case 3: return Digits(rng, 1) + "e" + (rng() % 2 ? "-" : "") + std::to_string(rng() % 21);
    default: return Digits(rng, static_cast<int>(1 + rng() % 2)) + "." + Digits(rng, 1);
  }
}

// d.ddd...e<exponent> with `digits` significant digits.
std::string Scientific(std::mt19937_64& rng, int digits, int exponent) {
  std::string s = Digits(rng, digits);
  if (digits > 1) s.insert(1, ".");
  return s + "e" + std::to_string(exponent);
}

Extended Read(const std::string& text) { return *runtime::TryTextToFloat(text, '.'); }

InputSet Radii() {
  InputSet set{.name = "radii"};
  std::mt19937_64 rng(1);
  for (int i = 0; i < kSetSize; ++i) set.texts.push_back(TypedRadius(rng));
  for (const auto& t : set.texts) set.values.push_back(Read(t));
  return WithReferenceValues(set);
}

// Volumes and surfaces of typed radii, as the program writes them.
InputSet Results() {
  InputSet set{.name = "results"};
  std::mt19937_64 rng(2);
  char buffer[runtime::kFloatTextCapacity];
  while (static_cast<int>(set.values.size()) < kSetSize) {
    const double r = Read(TypedRadius(rng)).ToDouble().value;
    if (!(r > 0) || r > 1e100) continue;
    for (const Extended v : {calc::Volume(Extended::FromDouble(r)), calc::Surface(Extended::FromDouble(r))}) {
      const Extended stored = Extended::FromDouble(v.ToDouble().value);
      set.values.push_back(stored);
      set.texts.emplace_back(buffer, runtime::WriteFloatText(stored, '.', buffer));
    }
  }
  return WithReferenceValues(set);
}

InputSet Mixed() {
  InputSet set{.name = "mixed"};
  std::mt19937_64 rng(3);
  for (int i = 0; i < kSetSize; ++i) {
    const int digits = static_cast<int>(1 + rng() % 17);
    set.texts.push_back(Scientific(rng, digits, static_cast<int>(rng() % 615) - 307));
  }
  for (const auto& t : set.texts) set.values.push_back(Extended::FromDouble(Read(t).ToDouble().value));
  return WithReferenceValues(set);
}

InputSet Wide() {
  InputSet set{.name = "wide", .valuesFitDouble = false};
  std::mt19937_64 rng(4);
  for (int i = 0; i < kSetSize; ++i) {
    const int digits = static_cast<int>(1 + rng() % 19);
    set.texts.push_back(Scientific(rng, digits, static_cast<int>(rng() % 9861) - 4930));
  }
  for (const auto& t : set.texts) set.values.push_back(Read(t));
  return WithReferenceValues(set);
}

const std::vector<InputSet>& Sets() {
  static const std::vector<InputSet> sets = {Radii(), Results(), Mixed(), Wide()};
  return sets;
}

// Runs `call` on every item of `items` per iteration; reports items per second.
template <typename Items, typename Call>
void PerItem(benchmark::State& state, const Items& items, Call call) {
  for (auto _ : state)
    for (const auto& item : items) call(item);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(items.size()));
}

void RegisterParsers(const InputSet& set) {
  const auto* texts = &set.texts;
  const std::string prefix = "parse/" + set.name + "/";
  benchmark::RegisterBenchmark((prefix + "ours").c_str(), [texts](benchmark::State& s) {
    PerItem(s, *texts, [](const std::string& t) { benchmark::DoNotOptimize(runtime::TryTextToFloat(t, '.')); });
  });
  benchmark::RegisterBenchmark((prefix + "fast_float").c_str(), [texts](benchmark::State& s) {
    PerItem(s, *texts, [](const std::string& t) {
      double v;
      benchmark::DoNotOptimize(fast_float::from_chars(t.data(), t.data() + t.size(), v));
      benchmark::DoNotOptimize(v);
    });
  });
  benchmark::RegisterBenchmark((prefix + "from_chars").c_str(), [texts](benchmark::State& s) {
    PerItem(s, *texts, [](const std::string& t) {
      double v;
      benchmark::DoNotOptimize(std::from_chars(t.data(), t.data() + t.size(), v));
      benchmark::DoNotOptimize(v);
    });
  });
  benchmark::RegisterBenchmark((prefix + "strtod").c_str(), [texts](benchmark::State& s) {
    PerItem(s, *texts, [](const std::string& t) { benchmark::DoNotOptimize(std::strtod(t.c_str(), nullptr)); });
  });
  benchmark::RegisterBenchmark((prefix + "strtold").c_str(), [texts](benchmark::State& s) {
    PerItem(s, *texts, [](const std::string& t) { benchmark::DoNotOptimize(std::strtold(t.c_str(), nullptr)); });
  });
}

// The printers write into a buffer; none allocates. On the wide set the values
// do not fit a double, so the others print them as long double.
void RegisterPrinters(const InputSet& set) {
  const std::string prefix = "print/" + set.name + "/";
  benchmark::RegisterBenchmark((prefix + "ours").c_str(), [values = &set.values](benchmark::State& s) {
    char buffer[runtime::kFloatTextCapacity];
    PerItem(s, *values, [&](Extended v) {
      benchmark::DoNotOptimize(runtime::WriteFloatText(v, '.', buffer));
      benchmark::ClobberMemory();
    });
  });
  if (set.valuesFitDouble) {
    benchmark::RegisterBenchmark((prefix + "to_chars").c_str(), [values = &set.doubles](benchmark::State& s) {
      char buffer[64];
      PerItem(s, *values, [&](double v) {
        benchmark::DoNotOptimize(std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 15));
        benchmark::ClobberMemory();
      });
    });
    benchmark::RegisterBenchmark((prefix + "snprintf").c_str(), [values = &set.doubles](benchmark::State& s) {
      char buffer[64];
      PerItem(s, *values, [&](double v) {
        benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.15g", v));
        benchmark::ClobberMemory();
      });
    });
  } else {
    benchmark::RegisterBenchmark((prefix + "to_chars").c_str(), [values = &set.longDoubles](benchmark::State& s) {
      char buffer[64];
      PerItem(s, *values, [&](long double v) {
        benchmark::DoNotOptimize(std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 15));
        benchmark::ClobberMemory();
      });
    });
    benchmark::RegisterBenchmark((prefix + "snprintf").c_str(), [values = &set.longDoubles](benchmark::State& s) {
      char buffer[64];
      PerItem(s, *values, [&](long double v) {
        benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.15Lg", v));
        benchmark::ClobberMemory();
      });
    });
  }
}

class NoBoxes : public calc::MessageBoxes {
 public:
  void ShowMessage(const runtime::Cp1250String& text) override { benchmark::DoNotOptimize(text.data()); }
};

// The same work as a click, done with fast_float and to_chars in doubles:
// read, two products in double, and the two messages built exactly as
// calc::ComputeSphere builds its own: one string reserved for 80 characters
// once per click, each message put together in a stack buffer (start, number,
// end) and assigned to that string, which is shown, then the second likewise.
// One allocation per click, as ours.
void PipelineClick(const std::string& text, NoBoxes& boxes) {
  double r;
  fast_float::from_chars(text.data(), text.data() + text.size(), r);
  const double volume = 4.1866666666666667 * r * r * r;
  const double surface = 12.56 * r * r;
  if (!(r > 0)) return boxes.ShowMessage(runtime::Cp1250String(calc::kRadiusNotPositive));
  constexpr std::size_t kMessageCapacity = 80;  // as calc's
  runtime::Cp1250String message;
  message.reserve(kMessageCapacity);
  const auto show = [&](std::string_view start, double v, std::string_view end) {
    char buffer[kMessageCapacity];
    std::memcpy(buffer, start.data(), start.size());
    char* const number = buffer + start.size();
    char* const out = std::to_chars(number, number + 32, v, std::chars_format::general, 15).ptr;
    std::memcpy(out, end.data(), end.size());
    message.assign(buffer, out + end.size());
    boxes.ShowMessage(message);
  };
  show(calc::kVolumeStart, volume, calc::kVolumeEnd);
  show(calc::kSurfaceStart, surface, calc::kSurfaceEnd);
}

// The pipeline as first written: a string of its own for each message,
// reserved and appended to, so two allocations per click where ours has one.
void TwoStringPipelineClick(const std::string& text, NoBoxes& boxes) {
  double r;
  fast_float::from_chars(text.data(), text.data() + text.size(), r);
  const double volume = 4.1866666666666667 * r * r * r;
  const double surface = 12.56 * r * r;
  if (!(r > 0)) return boxes.ShowMessage(runtime::Cp1250String(calc::kRadiusNotPositive));
  const auto show = [&](std::string_view start, double v, std::string_view end) {
    char number[64];
    const auto res = std::to_chars(number, number + sizeof number, v, std::chars_format::general, 15);
    runtime::Cp1250String message;
    message.reserve(start.size() + static_cast<std::size_t>(res.ptr - number) + end.size());
    message.append(start).append(number, res.ptr).append(end);
    boxes.ShowMessage(message);
  };
  show(calc::kVolumeStart, volume, calc::kVolumeEnd);
  show(calc::kSurfaceStart, surface, calc::kSurfaceEnd);
}

// The extended products of a click and their stores to double, on the typed radii.
void RegisterProducts(const InputSet& set) {
  benchmark::RegisterBenchmark(("products/" + set.name + "/ours").c_str(), [radii = &set.doubles](benchmark::State& s) {
    PerItem(s, *radii, [](double r) {
      benchmark::DoNotOptimize(*runtime::TryStoreDouble(calc::Volume(Extended::FromDouble(r))));
      benchmark::DoNotOptimize(*runtime::TryStoreDouble(calc::Surface(Extended::FromDouble(r))));
    });
  });
}

// Clicks on entries that neither fail nor overflow: the typed radii and the
// program's own results read back. "pipeline" builds its messages as ours
// does; "two_strings" is the earlier pipeline with one allocation per message.
void RegisterClicks(const InputSet& set) {
  const auto* texts = &set.texts;
  const std::string prefix = "click/" + set.name + "/";
  benchmark::RegisterBenchmark((prefix + "ours").c_str(), [texts](benchmark::State& s) {
    NoBoxes boxes;
    calc::SphereVariables vars;
    PerItem(s, *texts, [&](const std::string& t) { calc::ComputeSphere(t, '.', vars, boxes); });
  });
  benchmark::RegisterBenchmark((prefix + "pipeline").c_str(), [texts](benchmark::State& s) {
    NoBoxes boxes;
    PerItem(s, *texts, [&](const std::string& t) { PipelineClick(t, boxes); });
  });
  benchmark::RegisterBenchmark((prefix + "two_strings").c_str(), [texts](benchmark::State& s) {
    NoBoxes boxes;
    PerItem(s, *texts, [&](const std::string& t) { TwoStringPipelineClick(t, boxes); });
  });
}

// How many inputs of a set leave the fast decision for the exact path: scales
// the products cannot decide, results among the denormals or beyond the range.
// The texts here are plain: digits, '.', 'e' and an exponent.
bool ParseTakesTheExactPath(const std::string& text) {
  std::uint64_t w = 0;
  int digits = 0;
  std::int64_t k = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] != 'e'; ++i) {
    if (text[i] == '.') continue;
    if (text.find('.') < i) --k;
    if (w != 0 || text[i] != '0') ++digits;
    w = w * 10 + static_cast<std::uint64_t>(text[i] - '0');
  }
  if (i < text.size()) k += std::stoll(text.substr(i + 1));
  if (digits > 19 || w == 0 || k == 0) return false;
  const runtime::detail::ScaledSignificand r = runtime::detail::Decide(w, k);
  return !r.decided || r.value.exponent < -16445 || r.value.exponent > 16320;
}

bool PrintTakesTheExactPath(Extended v) {
  const runtime::BinaryNumber x = runtime::BinaryOf(v);
  std::int64_t exponent = ((x.exponent + 63) * 646456993) >> 31;  // floor(log10 x) or one less
  if (testing_support::AtLeastPowerOfTen(x, exponent + 1)) ++exponent;
  return !runtime::detail::Decide(x.significand, 17 - exponent).decided;
}

void PrintFallbacks() {
  std::printf("| set | parse: exact path | print: exact path |\n|---|---|---|\n");
  for (const InputSet& set : Sets()) {
    int parse = 0;
    int print = 0;
    for (const auto& t : set.texts) parse += ParseTakesTheExactPath(t);
    for (const Extended v : set.values) print += !v.IsZero() && PrintTakesTheExactPath(v);
    std::printf("| %s | %d of %zu | %d of %zu |\n", set.name.c_str(), parse, set.texts.size(), print, set.values.size());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--fallbacks") {
    PrintFallbacks();
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  for (const InputSet& set : Sets()) RegisterParsers(set);
  for (const InputSet& set : Sets()) RegisterPrinters(set);
  RegisterProducts(Sets()[0]);
  RegisterClicks(Sets()[0]);
  RegisterClicks(Sets()[1]);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
