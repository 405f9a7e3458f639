// One application object for the whole suite, on the platform the environment names.
#include <gtest/gtest.h>

#include "platform/forms/application.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  static int appArgc = 1;
  static char* appArgv[] = {argv[0], nullptr};
  forms::TApplication app(appArgc, appArgv);
  return RUN_ALL_TESTS();
}
