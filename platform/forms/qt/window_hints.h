#pragma once
// Telling the window manager what a window allows.
#include <QMargins>
#include <QWidget>

namespace forms {

// Where the window system is X11, writes the window's Motif hints with its
// functions as well as its decorations (the toolkit writes decorations only,
// which leaves every function open): a frameless window cannot be moved, a
// fixed-size one neither resized nor maximised; closing and minimising stay.
// Window managers derive their allowed actions (_NET_WM_ALLOWED_ACTIONS) from
// it. Call once the native window exists and before it is mapped.
void TellWindowManagerWhatItAllows(QWidget& window);

// For a box that can only be dismissed: the Motif hints allow moving and
// closing only (no minimise, maximise or resize; a title and border, no such
// buttons). Call once the native window exists, before it is mapped.
void TellWindowManagerItOnlyCloses(QWidget& box);

// Asks the window manager to keep a mapped window off the taskbar (a box
// belongs to its window's entry). The toolkit rewrites the state as it maps
// the window, so call it right after (both the message to a window manager
// already managing it and the property read by one about to are sent).
void KeepOffTaskbar(QWidget& window);

// The window manager's frame around a mapped window (left, top, right,
// bottom), as it announces it; the toolkit's guess elsewhere than X11.
QMargins FrameExtents(QWidget& window);

// Asks the window manager to move a mapped window's client area (not its
// frame) to `topLeft`, in screen coordinates. Elsewhere than X11 it moves the
// window as the toolkit does.
void MoveClientTo(QWidget& window, QPoint topLeft);

// Asks the window manager to move a mapped window's frame to `topLeft`, in
// screen coordinates. For a window manager that has stopped honouring
// MoveClientTo (openbox, once a window is back from full screen, places the
// frame where the client was asked to go). Elsewhere than X11 it moves the
// window as the toolkit does.
void MoveFrameTo(QWidget& window, QPoint topLeft);

// Where the window system is X11 and the window manager records the window
// as maximised or full screen (_NET_WM_STATE), asks it to leave those states.
void LeaveResizedStates(QWidget& window);

// An empty title stays empty: the toolkit puts the program's name in its
// place, so on X11 the window's name is written again, empty. Call once the
// native window exists and its title is set.
void KeepEmptyTitleEmpty(QWidget& window);

}  // namespace forms
