#include "platform/runtime/system/application_title.h"

#include <gtest/gtest.h>

#include "platform/runtime/text/charset.h"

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
    EXPECT_EQ(runtime::Cp1250ToUtf8(runtime::ApplicationTitleFromPath(runtime::Utf8ToCp1250(r.path), '/')), r.title)
        << r.path;
}

// Windows paths: "\\" separates, '/' is part of the name.
TEST(ApplicationTitle, FromAWindowsPath) {
  struct Row {
    const char* path;  // UTF-8
    const char* title;
  };
  const Row rows[] = {
      {"C:\\KOULE\\SPHERE.EXE", "Sphere"},
      {"C:\\a.b\\calc.old.exe", "calc"},
      {"\\\\server\\share\\ŠKODA.EXE", "Škoda"},
      {"C:\\x\\a/B.exe", "a/b"},
      {"KOULE.EXE", "Koule"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(runtime::Cp1250ToUtf8(runtime::ApplicationTitleFromPath(runtime::Utf8ToCp1250(r.path), '\\')), r.title)
        << r.path;
}

TEST(ApplicationTitle, SeparatorOfThisSystem) {
#ifdef _WIN32
  EXPECT_EQ(runtime::kPathSeparator, '\\');
#else
  EXPECT_EQ(runtime::kPathSeparator, '/');
#endif
}

TEST(ApplicationTitle, LongPathsAreNotCut) {
  const std::string dir = "/" + std::string(5000, 'd') + "/";
  EXPECT_EQ(runtime::ApplicationTitleFromPath(dir + "LONGNAME.EXE", '/'), "Longname");
}

#ifdef _WIN32
// Run with LANG=cs_CZ.UTF-8, which gives the ANSI code page 1250 and the OEM
// code page 852: a path's ANSI bytes read as OEM characters.
TEST(ApplicationTitle, PathFromOem) {
  struct Row {
    const wchar_t* path;
    const char* converted;  // Windows-1250
  };
  const Row rows[] = {
      {L"C:\\KOULE\\sphere.exe", "C:\\KOULE\\sphere.exe"},  // ASCII stays
      {L"C:\\\u0160KODA.EXE", "C:\\\xD5KODA.EXE"},             // Š: ANSI 0x8A, which OEM reads as Ő
      {L"C:\\\u00E1", "C:\\\xDF"},                              // á: ANSI 0xE1, which OEM reads as ß
  };
  for (const Row& r : rows) EXPECT_EQ(runtime::PathFromOem(r.path), r.converted);
}
#endif

TEST(ApplicationTitle, OfThisProcess) {
  EXPECT_EQ(runtime::ApplicationTitle(), "runtime_application_title_test");
}

}  // namespace
