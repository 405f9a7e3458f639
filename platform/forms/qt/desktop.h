#pragma once
// What the program settles with the desktop before the toolkit starts.
#include <optional>
#include <string>

namespace forms {

// Run before the application object exists; a variable the user has set
// always wins.
//  - Density: the toolkit's own high-density scaling is turned off, because
//    the forms apply their own rule (fonts follow the density, the layout
//    follows the fonts, the window's position stays as designed). The user's
//    scale factors (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS) are taken off
//    the toolkit and kept as UserScaleFactor, which the forms apply once;
//    QT_ENABLE_HIGHDPI_SCALING is always off (the rule already follows the
//    density). A density forced by QT_FONT_DPI is taken up to 16 times 96.
//  - Window system: where both a Wayland compositor and an X server are
//    available, X is tried first, so the window stands where it is designed;
//    Wayland is the fallback.
void PrepareDesktop();

// The user's own scale factor for the forms (1 when none is set). Ex: 2 for
// QT_SCALE_FACTOR=2; 3 for QT_SCALE_FACTOR=1.5 with QT_SCREEN_SCALE_FACTORS=2.
double UserScaleFactor();

// Why no window can be shown, or nothing when a display answers (or the
// toolkit is told to use a platform that needs none).
// Ex: "no display: neither DISPLAY nor WAYLAND_DISPLAY is set".
// An X display counts as answering here; the toolkit's own connection tells.
std::optional<std::string> MissingDisplay();

// What could not be opened, for when the toolkit finds no display to connect to.
// Ex: "cannot open the X display \":9\" (DISPLAY)".
std::string UnopenedDisplays();

// Why the toolkit could not start: the displays it could not open, or, when
// QT_QPA_PLATFORM names no window system of ours (X, Wayland), that platform.
// Values from the environment are escaped for the terminal.
// Ex: "cannot start the window system \"foo\" named by QT_QPA_PLATFORM: it is
// unknown or unavailable here".
std::string ToolkitStartFailure();

// Loads the toolkit's own translations (context menus, standard buttons) for
// the user's language, where the system has them.
void LoadToolkitTranslations();

}  // namespace forms
