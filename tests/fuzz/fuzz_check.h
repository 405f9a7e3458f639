#pragma once
// Property checks for the fuzz targets: a broken property aborts, which the
// fuzzer reports as a finding (and the replay test as a failure).
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                          \
  do {                                                                                 \
    if (!(condition)) {                                                                \
      std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                    \
    }                                                                                  \
  } while (0)

// A place the input must never reach: aborts with `what`.
#define FUZZ_FAIL(what)                                                      \
  do {                                                                       \
    std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, what); \
    std::abort();                                                            \
  } while (0)

namespace fuzz_support {

// The decimal separators the user's settings can plausibly give; the first
// input byte is one of them, or picks one.
inline char SeparatorFrom(unsigned char selector) {
  static const char kSeparators[] = {'.', ',', '\xB7', '\'', '/'};
  for (const char s : kSeparators)
    if (static_cast<char>(selector) == s) return s;
  return kSeparators[selector % sizeof kSeparators];
}

}  // namespace fuzz_support
