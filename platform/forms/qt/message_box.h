#pragma once
// The system message box: the simple message box and the error display are
// the same box, the error display with the stop icon.
#include <QFontMetrics>
#include <QString>

#include "platform/runtime/text/cp1250_string.h"

namespace forms {

enum class BoxIcon { None, Stop };

// Shows `text` in a modal box under the application title: the icon if any,
// the text left-aligned in the message font, wrapping at words at half the
// screen's width (a word wider than that is broken rather than leave the
// screen), and one centred "OK" that Enter, Esc, Space and the close box all
// press. Centred on the screen; while it is open the application's other
// windows are disabled. Returns once dismissed.
void ShowBox(const QString& text, BoxIcon icon);

// The simple message box: `text` (Windows-1250) without an icon.
void ShowMessage(const runtime::Cp1250String& text);

// What Ctrl+C in a box copies: its caption, text and button between rules.
// Ex: ("koule", "Floating point overflow.", "OK") ->
//   "---------------------------\nkoule\n---------------------------\n
//    Floating point overflow.\n---------------------------\nOK   \n---------------------------\n"
QString BoxAsText(const QString& caption, const QString& text, const QString& button);

// `text` as whole as fits `height` pixels when wrapped at `width`: kept whole
// when it fits, else its beginning, "…" and its last 40 characters.
QString FitOnScreen(const QString& text, const QFontMetrics& metrics, int width, int height);

// `text` with a break opportunity (a zero-width space) between the characters
// of every word wider than `width`, so that wrapping at words can break it.
// Ex: at 10 px per digit and width 35, "12345678 ok" -> "1\u200B2\u200B...8 ok".
QString BreakOverlongWords(const QString& text, const QFontMetrics& metrics, int width);

}  // namespace forms
