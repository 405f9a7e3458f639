#include "platform/runtime/application_title.h"

#include <gtest/gtest.h>

#include "platform/runtime/charset.h"

namespace {

TEST(ApplicationTitle, FromThePath) {
  struct Row {
    const char* path;  // UTF-8
    const char* title;
  };
  const Row rows[] = {
      {"/opt/SPHERE.EXE", "Sphere"},
      {"/usr/bin/calc.old.exe", "calc"},
      {"/usr/local/bin/koule", "koule"},
      {"KOULE", "Koule"},
      {"/a.b/NoDot", "Nodot"},
      {"/home/x/.hidden", ""},
      {"/srv/ŠKODA ČÍSLA.EXE", "Škoda čísla"},
      {"/x/ÁĽŁĄŞŻŹŤŚ×Ž", "Áľłąşżźťś×ž"},
      {"/x/a\\B", "a\\b"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(runtime::Cp1250ToUtf8(runtime::ApplicationTitleFromPath(runtime::Utf8ToCp1250(r.path))), r.title)
        << r.path;
}

TEST(ApplicationTitle, LongPathsAreNotCut) {
  const std::string dir = "/" + std::string(5000, 'd') + "/";
  EXPECT_EQ(runtime::ApplicationTitleFromPath(dir + "LONGNAME.EXE"), "Longname");
}

TEST(ApplicationTitle, OfThisProcess) {
  EXPECT_EQ(runtime::ApplicationTitle(), "runtime_application_title_test");
}

}  // namespace
