#pragma once
// The window system's side of the window-manager policy (window_policy.h, the
// only user): hints, requests to the window manager and its own records of a
// window. X11 where the window system is X11; the toolkit's own elsewhere.
#include <QMargins>
#include <QRect>
#include <QWidget>

#include <functional>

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
// frame) to `topLeft`, in screen coordinates, at `size` where it is valid (a
// window manager left to read the size itself may grow the window by its
// title: fluxbox). Elsewhere than X11 it moves the window as the toolkit does.
void MoveClientTo(QWidget& window, QPoint topLeft, QSize size = {});

// Asks the window manager to move a mapped window's frame to `topLeft`, in
// screen coordinates. For a window manager that has stopped honouring
// MoveClientTo (openbox, once a window is back from full screen, places the
// frame where the client was asked to go). Elsewhere than X11 it moves the
// window as the toolkit does. The size as for MoveClientTo.
void MoveFrameTo(QWidget& window, QPoint topLeft, QSize size = {});

// Where the window system is X11 and the window manager records the window
// as maximised or full screen (_NET_WM_STATE), asks it to leave those states.
void LeaveResizedStates(QWidget& window);

// Asks the window manager to give a minimised window back (a map request,
// which an iconic window answers by coming back, and _NET_WM_STATE_HIDDEN
// left where it is recorded).
void Unminimise(QWidget& window);

// Asks for the window's client area to be `size`, even where the toolkit's
// record already says it is.
void RequestSize(QWidget& window, QSize size);

// Asks for the window to stand at `topLeft` as its gravity reads it (a
// frameless window's client area), even where the toolkit's record already
// says it does.
void RequestPlace(QWidget& window, QPoint topLeft);

// What the window manager has made of a window, from the X server's record
// (elsewhere, the toolkit's): maximised either way or full screen, minimised,
// the client area on the screen and the frame it announces (null: none).
struct WindowRecord {
  bool resized = false;
  bool minimised = false;
  QRect client;
  QMargins frame;
  bool operator==(const WindowRecord&) const = default;
};
WindowRecord ReadWindowRecord(QWidget& window);

// Whether a pointer button is held down now (the user dragging a window).
bool PointerButtonHeld();

// Calls `changed` with the native window id for every X event by which a
// window's manager acts on it: its geometry (configure notify, real or
// synthetic), its mapping, its state (_NET_WM_STATE, WM_STATE) and its frame
// (_NET_FRAME_EXTENTS). Once per application; nothing elsewhere than X11.
void WatchWindowManager(std::function<void(WId)> changed);

// An empty title stays empty: the toolkit puts the program's name in its
// place, so on X11 the window's name is written again, empty. Call once the
// native window exists and its title is set.
void KeepEmptyTitleEmpty(QWidget& window);

}  // namespace forms
