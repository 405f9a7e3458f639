// A program that cannot start says why in one line and exits with 1: no
// abort, no core dump.
#include "platform/forms/startup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "platform/forms/application.h"
#include "platform/forms/form.h"

namespace {

// Its description (the resource "forms/TBROKEN") sets a property it lacks.
class TBroken : public forms::TForm {
 public:
  std::string ClassName() const override { return "TBroken"; }
  const forms::PublishedTable& Published() const override {
    static const forms::PublishedTable table;
    return table;
  }
};
TBroken* Broken1 = nullptr;

// Forms whose descriptions the build embedded as they are (misnamed.form names
// another class, empty.form is empty, binary.form is a picture's bytes).
template <const char* kClassName>
class TOddForm : public forms::TForm {
 public:
  std::string ClassName() const override { return kClassName; }
  const forms::PublishedTable& Published() const override {
    static const forms::PublishedTable table;
    return table;
  }
};
constexpr char kMisnamed[] = "TMisnamed";
constexpr char kEmptyForm[] = "TEmptyForm";
constexpr char kBinaryForm[] = "TBinaryForm";
TOddForm<kMisnamed>* Misnamed1 = nullptr;
TOddForm<kEmptyForm>* EmptyForm1 = nullptr;
TOddForm<kBinaryForm>* BinaryForm1 = nullptr;

[[noreturn]] void Start(int (*entry)()) { std::exit(forms::StartProgram("/usr/bin/koule", entry)); }

TEST(StartupDeathTest, AFailureToStartIsOneLineAndExitCodeOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Row {
    const char* name;
    int (*entry)();
    const char* line;
  };
  const Row rows[] = {
      {"refused form description",
       [] {
         forms::Application->CreateForm(Broken1);
         return forms::Application->Run();
       },
       "koule: TBROKEN line 3: TBroken has no property Foo\n"},
      {"description of another class",
       [] {
         forms::Application->CreateForm(Misnamed1);
         return forms::Application->Run();
       },
       "koule: TMISNAMED line 1: describes TMis, not TMisnamed\n"},
      {"empty description",
       [] {
         forms::Application->CreateForm(EmptyForm1);
         return forms::Application->Run();
       },
       "koule: TEMPTYFORM line 1: the description is empty\n"},
      {"binary description",
       [] {
         forms::Application->CreateForm(BinaryForm1);
         return forms::Application->Run();
       },
       "koule: TBINARYFORM line 1: expected 'object Name: Class'\n"},
      {"out of memory", []() -> int { throw std::bad_alloc(); }, "koule: out of memory\n"},
      {"the program's own error", []() -> int { throw runtime::Exception("Chyba \x9A"); },
       "koule: Chyba š\n"},
  };
  for (const Row& r : rows) EXPECT_EXIT(Start(r.entry), testing::ExitedWithCode(1), r.line) << r.name;
}

// A code no other path gives (0 is success, 1 a failure to start), so that
// only the entry's own result can produce it.
constexpr int kEntryCode = 37;

TEST(Startup, TheEntryCodesResultIsTheExitCode) {
  EXPECT_EXIT(Start([] { return kEntryCode; }), testing::ExitedWithCode(kEntryCode), "");
}

}  // namespace
