#include "platform/runtime/decimal_separator.h"

#include <gtest/gtest.h>

#include <stdlib.h>

namespace {

using runtime::DecimalSeparatorOf;

// Needs the cs_CZ.UTF-8 and de_DE.UTF-8 locales generated (the test command does it).
TEST(DecimalSeparator, FromNamedLocales) {
  struct Row {
    const char* locale;
    char separator;
  };
  const Row rows[] = {
      {"C", '.'},          {"POSIX", '.'},       {"C.UTF-8", '.'},
      {"cs_CZ.UTF-8", ','}, {"de_DE.UTF-8", ','}, {"en_US.UTF-8", '.'},
      {"xx_XX.UTF-8", '.'},  // not installed
  };
  for (const Row& r : rows) EXPECT_EQ(DecimalSeparatorOf(r.locale), r.separator) << r.locale;
}

// The user's settings come from the environment and are read afresh each time.
TEST(DecimalSeparator, FollowsTheEnvironment) {
  ::setenv("LC_ALL", "cs_CZ.UTF-8", 1);
  EXPECT_EQ(runtime::UserDecimalSeparator(), ',');
  ::setenv("LC_ALL", "C", 1);
  EXPECT_EQ(runtime::UserDecimalSeparator(), '.');
  ::unsetenv("LC_ALL");
  ::setenv("LC_NUMERIC", "cs_CZ.UTF-8", 1);
  ::setenv("LANG", "en_US.UTF-8", 1);
  EXPECT_EQ(runtime::UserDecimalSeparator(), ',');
  ::unsetenv("LC_NUMERIC");
  EXPECT_EQ(runtime::UserDecimalSeparator(), '.');
}

}  // namespace
