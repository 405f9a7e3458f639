#pragma once
// Telling the window manager what a window allows.
#include <QWidget>

namespace forms {

// Where the window system is X11, writes the window's Motif hints with its
// functions as well as its decorations (the toolkit writes decorations only,
// which leaves every function open): a frameless window cannot be moved, a
// fixed-size one neither resized nor maximised; closing and minimising stay.
// Window managers derive their allowed actions (_NET_WM_ALLOWED_ACTIONS) from
// it. Call once the native window exists and before it is mapped.
void TellWindowManagerWhatItAllows(QWidget& window);

}  // namespace forms
