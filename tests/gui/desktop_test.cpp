// What the program settles with the desktop: the display it needs, the
// window system it prefers, the toolkit's scaling, the toolkit's own texts.
// The suite runs under cs_CZ.UTF-8.
#include "platform/forms/qt/desktop.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "platform/forms/controls.h"

namespace {

// Each is cleared before a row, so the desktop the suite runs on cannot leak into an expectation.
// A row may set only names listed here: another one would be set but never restored.
const char* const kVariables[] = {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                                  "XDG_RUNTIME_DIR", "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR",
                                  "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI"};

// Sets exactly the given variables of kVariables for its lifetime, then restores them.
class Environment {
 public:
  explicit Environment(const std::map<std::string, std::string>& values) {
    for (const char* name : kVariables) {
      // The value is copied into the map before unsetenv, since the pointer from getenv need not
      // stay valid after it.
      if (const char* v = std::getenv(name)) saved_[name] = v;
      unsetenv(name);
    }
    for (const auto& [name, value] : values) setenv(name.c_str(), value.c_str(), 1);
  }
  // Clears everything first, so a variable that was absent at the start goes away again even if
  // the code under test set it, as PrepareDesktop does with QT_QPA_PLATFORM.
  ~Environment() {
    for (const char* name : kVariables) unsetenv(name);
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }

 private:
  std::map<std::string, std::string> saved_;
};

// Gives a marker for an unset variable, so a row can expect absence and tell it from an empty
// value; building a string from the null pointer would be undefined.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "(unset)";
}

// An unset QT_QPA_PLATFORM lets either display do, while a named platform narrows the check to its
// own: "wayland" with DISPLAY=":0" still lacks WAYLAND_DISPLAY. A Wayland socket that does not
// answer is reported only when no X display is left to try: "wayland-none" alone gives a message,
// but with DISPLAY=":9999" it gives none.
TEST(MissingDisplay, NamesWhatIsMissing) {
  QTemporaryDir runtime;
  // A compositor's socket that answers.
  const std::string socketPath = runtime.path().toStdString() + "/wayland-test";
  const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copies at most one byte less than the array holds; the zeroed struct supplies the terminator.
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Connections queue on a listening Unix socket without an accept, so no thread has to answer
  // them.
  ASSERT_EQ(listen(listening, 1), 0);
  const std::string dir = runtime.path().toStdString();

  struct Row {
    std::map<std::string, std::string> env;
    // Empty when nothing is reported and the toolkit is left to try.
    std::optional<std::string> expected;
  };
  const Row rows[] = {
      {{}, "no display: neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {{{"QT_QPA_PLATFORM", "xcb"}}, "no display: DISPLAY is not set"},
      {{{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":0"}}, "no display: WAYLAND_DISPLAY is not set"},
      {{{"QT_QPA_PLATFORM", "offscreen"}}, std::nullopt},
      {{{"QT_QPA_PLATFORM", "garbage-xcb-wayland"}}, std::nullopt},  // left to the toolkit, which names it
      {{{"QT_QPA_PLATFORM", "offscreen;xcb"}}, "no display: DISPLAY is not set"},
      {{{"QT_QPA_PLATFORM", "xcb:opt"}, {"DISPLAY", "\x1B[2J:0"}}, std::nullopt},
      {{{"XDG_RUNTIME_DIR", dir}, {"WAYLAND_DISPLAY", "wayland-none"}},
       "cannot open the Wayland display \"wayland-none\" (WAYLAND_DISPLAY)"},
      {{{"XDG_RUNTIME_DIR", dir}, {"WAYLAND_DISPLAY", "wayland-test"}}, std::nullopt},
      {{{"WAYLAND_DISPLAY", socketPath}}, std::nullopt},
      {{{"QT_QPA_PLATFORM", "xcb"}, {"XDG_RUNTIME_DIR", dir}, {"WAYLAND_DISPLAY", "wayland-test"}},
       "no display: DISPLAY is not set"},
      // An X display is left to the toolkit's own connection, even one that cannot answer.
      {{{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":9999"}}, std::nullopt},
      {{{"XDG_RUNTIME_DIR", dir}, {"WAYLAND_DISPLAY", "wayland-none"}, {"DISPLAY", ":9999"}}, std::nullopt},
  };
  for (const Row& r : rows) {
    // Lives for one pass of the loop, so the message below still prints the row's variables and
    // the next row starts from the restored ones.
    const Environment environment(r.env);
    EXPECT_EQ(forms::MissingDisplay(), r.expected) << Env("QT_QPA_PLATFORM") << " " << Env("WAYLAND_DISPLAY");
  }
  close(listening);
}

TEST(UnopenedDisplays, NamesEveryDisplayTried) {
  struct Row {
    std::map<std::string, std::string> env;
    std::string expected;
  };
  // A platform list splits at ';', and ':' starts a platform's options, so "wayland-egl:opt;xcb"
  // names both systems. The row of 1000 colons matches TerminalText's default of 80 bytes: 80 * 2
  // / 3 = 53 are kept from the start and 80 / 3 = 26 from the end, around the ellipsis.
  const Row rows[] = {
      {{{"DISPLAY", ":9"}}, "cannot open the X display \":9\" (DISPLAY)"},
      {{{"DISPLAY", ":9"}, {"WAYLAND_DISPLAY", "w-1"}},
       "cannot open the Wayland display \"w-1\" (WAYLAND_DISPLAY) nor the X display \":9\" (DISPLAY)"},
      {{{"DISPLAY", ":9"}, {"WAYLAND_DISPLAY", "w-1"}, {"QT_QPA_PLATFORM", "xcb"}},
       "cannot open the X display \":9\" (DISPLAY)"},
      {{{"QT_QPA_PLATFORM", "vnc"}}, "cannot open the display"},
      // Values from the environment reach the terminal escaped, and shortened.
      {{{"DISPLAY", "\x1B[2J\x1B]0;x\a:99"}}, "cannot open the X display \"\\x1B[2J\\x1B]0;x\\x07:99\" (DISPLAY)"},
      {{{"WAYLAND_DISPLAY", "w\r\n\xE2\x80\xAE-1"}, {"QT_QPA_PLATFORM", "wayland"}},
       "cannot open the Wayland display \"w\\r\\n\\u{202E}-1\" (WAYLAND_DISPLAY)"},
      {{{"DISPLAY", std::string(1000, ':')}},
       "cannot open the X display \"" + std::string(53, ':') + "\xE2\x80\xA6" + std::string(26, ':') + "\" (DISPLAY)"},
      // Platform names, not parts of them.
      {{{"DISPLAY", ":9"}, {"WAYLAND_DISPLAY", "w-1"}, {"QT_QPA_PLATFORM", "wayland-egl:opt;xcb"}},
       "cannot open the Wayland display \"w-1\" (WAYLAND_DISPLAY) nor the X display \":9\" (DISPLAY)"},
      {{{"DISPLAY", ":9"}, {"QT_QPA_PLATFORM", "notxcb"}}, "cannot open the display"},
  };
  for (const Row& r : rows) {
    const Environment environment(r.env);
    EXPECT_EQ(forms::UnopenedDisplays(), r.expected);
  }
}

// A platform the toolkit could not start is named as what it is: the
// displays of X and Wayland, or the unknown platform QT_QPA_PLATFORM names.
TEST(ToolkitStartFailure, NamesTheDisplayOrThePlatform) {
  struct Row {
    std::map<std::string, std::string> env;
    std::string expected;
  };
  // Begins with the quote that closes the platform's name, so a row appends it straight after the
  // escaped value.
  const std::string unknown = "\" named by QT_QPA_PLATFORM: it is unknown or unavailable here";
  // A set DISPLAY does not draw the blame when the platform is an unknown one: "garbage" is named
  // even with ":9" there. The whole value is quoted, options and further list entries included.
  const Row rows[] = {
      {{{"DISPLAY", ":9"}}, "cannot open the X display \":9\" (DISPLAY)"},
      {{{"DISPLAY", ":9"}, {"QT_QPA_PLATFORM", "xcb"}}, "cannot open the X display \":9\" (DISPLAY)"},
      {{{"WAYLAND_DISPLAY", "w-1"}, {"QT_QPA_PLATFORM", "wayland"}}, "cannot open the Wayland display \"w-1\" (WAYLAND_DISPLAY)"},
      {{{"DISPLAY", ":9"}, {"QT_QPA_PLATFORM", "garbage"}}, "cannot start the window system \"garbage" + unknown},
      {{{"QT_QPA_PLATFORM", "vnc:size=800x600"}}, "cannot start the window system \"vnc:size=800x600" + unknown},
      {{{"DISPLAY", ":9"}, {"QT_QPA_PLATFORM", "xcbx;\x1B[2J\a"}}, "cannot start the window system \"xcbx;\\x1B[2J\\x07" + unknown},
  };
  for (const Row& r : rows) {
    const Environment environment(r.env);
    EXPECT_EQ(forms::ToolkitStartFailure(), r.expected) << Env("QT_QPA_PLATFORM");
  }
}

// Only when both displays are set and the user named no platform is a list written; the toolkit
// tries its entries in order, so X comes first and Wayland remains the fallback. With a single
// display the variable stays unset.
TEST(PrepareDesktop, PrefersXBesideWaylandAndLeavesScalingToTheForms) {
  struct Row {
    std::map<std::string, std::string> env;
    std::string platform, scaling;
  };
  const Row rows[] = {
      {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}}, "xcb;wayland", "0"},
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, "(unset)", "0"},
      {{{"DISPLAY", ":0"}}, "(unset)", "0"},
      // What the user sets wins.
      {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "wayland"}}, "wayland", "0"},
      // The toolkit's scaling never stacks on the forms' own density rule.
      {{{"DISPLAY", ":0"}, {"QT_ENABLE_HIGHDPI_SCALING", "1"}}, "(unset)", "0"},
  };
  for (const Row& r : rows) {
    const Environment environment(r.env);
    // Changes the process environment itself, so it must run while the row's Environment is alive
    // to undo that.
    forms::PrepareDesktop();
    EXPECT_EQ(Env("QT_QPA_PLATFORM"), r.platform);
    EXPECT_EQ(Env("QT_ENABLE_HIGHDPI_SCALING"), r.scaling);
  }
}

// A forced density is taken up to 16 times the standard one, as the scale factors are.
TEST(PrepareDesktop, TakesAForcedDensityUpTo16Times96) {
  struct Row {
    std::string dpi, taken;
  };
  // The limit is 16 * 96 = 1536, so 1537 is the first value cut. The twenty nines exceed any
  // 64-bit integer and stay as typed, just like "junk" and "-5", instead of being cut to the
  // limit.
  const Row rows[] = {{"96", "96"},         {"144", "144"},     {"1536", "1536"},   {"1537", "1536"},
                      {"500000", "1536"},   {"2147483647", "1536"}, {"99999999999999999999", "99999999999999999999"},
                      {"junk", "junk"},     {"-5", "-5"}};
  for (const Row& r : rows) {
    const Environment environment({{"QT_FONT_DPI", r.dpi}});
    forms::PrepareDesktop();
    EXPECT_EQ(Env("QT_FONT_DPI"), r.taken) << r.dpi;
  }
}

// The user's scale factors are taken off the toolkit and folded into one.
TEST(PrepareDesktop, FoldsTheUsersScaleFactorsIntoOne) {
  struct Row {
    std::map<std::string, std::string> env;
    double factor;
  };
  // The two variables multiply: 1.5 * 2 = 3. A factor that is not a number, is negative or is
  // absurdly large counts as 1, so 1e300 is dropped rather than cut to a limit as a density is.
  // The "junk" row follows the one giving 3, so it also shows that a call keeps nothing from the
  // call before.
  const Row rows[] = {
      {{}, 1},
      {{{"QT_SCALE_FACTOR", "2"}}, 2},
      {{{"QT_SCREEN_SCALE_FACTORS", "2"}}, 2},
      {{{"QT_SCREEN_SCALE_FACTORS", "DP-1=1.5;HDMI-1=1"}}, 1.5},
      {{{"QT_SCALE_FACTOR", "1.5"}, {"QT_SCREEN_SCALE_FACTORS", "2"}}, 3},
      {{{"QT_SCALE_FACTOR", "junk"}, {"QT_SCREEN_SCALE_FACTORS", "-4"}}, 1},
      {{{"QT_SCALE_FACTOR", "1e300"}}, 1},
  };
  for (const Row& r : rows) {
    const Environment environment(r.env);
    forms::PrepareDesktop();
    // Both variables are already gone here, so the factor has to be kept from the PrepareDesktop
    // call. Exact comparison works because 1, 1.5, 2 and 3 have exact binary forms.
    EXPECT_EQ(forms::UserScaleFactor(), r.factor);
    EXPECT_EQ(Env("QT_SCALE_FACTOR"), "(unset)");
    EXPECT_EQ(Env("QT_SCREEN_SCALE_FACTORS"), "(unset)");
  }
}

// The entry field's own context menu speaks the user's language.
TEST(ToolkitTranslations, TheFieldsContextMenuIsCzech) {
  forms::TEdit edit(nullptr);
  // The caller owns the menu that createStandardContextMenu returns.
  const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  QStringList texts;
  for (const QAction* a : menu->actions())
    if (!a->isSeparator()) texts << a->text().section(QChar(9), 0, 0);  // without the shortcut
  // An empty list would pass the "&Undo" check below without proving anything.
  ASSERT_FALSE(texts.isEmpty());
  // "&Undo" is the toolkit's untranslated text, which shows when no translation is loaded. The '&'
  // marks the shortcut letter and is part of the action's text.
  EXPECT_FALSE(texts.contains("&Undo")) << texts.join(", ").toStdString();
  EXPECT_TRUE(texts.contains("&Vložit")) << texts.join(", ").toStdString();
}

}  // namespace
