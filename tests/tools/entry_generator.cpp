// entry-generator COUNT [SEED]: writes COUNT seeded random entry texts, one a
// line, for comparing whole sphere-eval runs of two builds. The entries are
// aimed at where the arithmetic is delicate: radii whose volume or surface
// falls near the double's overflow and denormal edges, radii that are
// themselves denormal or beyond the double range, the extended range's own
// edges, long digit runs, 15-digit ties, and texts that are not numbers.
// The separator is ','.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "tools/process_io.h"

namespace {

class Entries {
 public:
  explicit Entries(std::uint64_t seed) : rng_(seed) {}

  std::string Next() {
    switch (Pick(12)) {
      case 0: return Decimal(Range(1, 17), Range(-12, 12));           // everyday radii
      case 1: return Decimal(Range(1, 17), Range(-110, 105));         // the useful range
      case 2: return Decimal(Range(15, 21), 102 + Range(-1, 0));      // volume near the overflow edge
      case 3: return Decimal(Range(15, 21), Range(-110, -100));       // volume near the denormal edge
      case 4: return Decimal(Range(15, 21), Range(-330, -300));       // denormal radii
      case 5: return Decimal(Range(1, 21), 308 + Range(-1, 0));       // radius near the double's top
      case 6: return Decimal(Range(1, 25), Range(4925, 4935));        // the extended range's top
      case 7: return Decimal(Range(1, 25), Range(-4960, -4940));      // and its bottom
      case 8: return Decimal(Range(19, 80), Range(-40, 40));          // digit sums past 64 bits
      case 9: return Tie();
      case 10: return Integer();
      default: return Odd();
    }
  }

 private:
  int Range(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  int Pick(int n) { return Range(0, n - 1); }
  char Digit() { return static_cast<char>('0' + Pick(10)); }

  // `digits` significant digits with the separator somewhere, times 10^exponent,
  // sometimes signed, spaced or written with a lower-case 'e'.
  std::string Decimal(int digits, int exponent) {
    std::string s;
    s += static_cast<char>('1' + Pick(9));
    for (int i = 1; i < digits; ++i) s += Pick(4) == 0 ? '9' : Digit();  // runs of nines carry
    const int point = Range(1, digits);
    if (point < digits) s.insert(static_cast<std::size_t>(point), ",");
    std::string out = Pick(8) == 0 ? "-" : Pick(16) == 0 ? "+" : "";
    out += s;
    const int e = exponent - (point - 1);  // so the first digit stands for 10^exponent
    if (e != 0 || Pick(4) == 0) out += std::string(Pick(2) == 0 ? "e" : "E") + std::to_string(e);
    if (Pick(16) == 0) out = "  " + out + " ";
    return out;
  }

  // Radii whose volume or surface has a 16th digit of 5 followed by zeros or nines.
  std::string Tie() {
    std::string s = std::to_string(Range(1, 9)) + ",";
    for (int i = 0; i < Range(3, 14); ++i) s += Digit();
    s += '5';
    return s + (Pick(2) == 0 ? "" : "e" + std::to_string(Range(-5, 5)));
  }

  std::string Integer() { return std::to_string(std::uniform_int_distribution<std::uint64_t>(0, 1ULL << Range(1, 63))(rng_)); }

  std::string Odd() {
    static const char* const kTexts[] = {"",     " ",     "0",     "-0",     ",",       "-,",    "1e",    "1e5000",
                                         "1e400", "abc",  "2.5",   "1 000",  "1e-400",  "1e-320", "INF",   "e5",
                                         "1,",    ",5",   "0e4999", "1e4999", "1e-4999", "--1",   "1,5e+3", "7 "};
    return kTexts[Pick(static_cast<int>(sizeof kTexts / sizeof kTexts[0]))];
  }

  std::mt19937_64 rng_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: entry-generator COUNT [SEED]\n");
    return 2;
  }
  tools::UseBinaryStandardStreams();  // LF alone, as sphere-eval reads lines
  const long long count = std::atoll(argv[1]);
  Entries entries(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261215);
  std::string out;
  for (long long i = 0; i < count; ++i) {
    out += entries.Next();
    out += '\n';
    if (out.size() > (1 << 16)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
