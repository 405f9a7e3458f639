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

// An empty title stays empty: the toolkit puts the program's name in its
// place, so on X11 the window's name is written again, empty. Call once the
// native window exists and its title is set.
void KeepEmptyTitleEmpty(QWidget& window);

}  // namespace forms
