#pragma once
// The program's one policy towards the window manager, for its forms and its
// boxes: what it asks (hints, place, size) and what it holds the window
// manager to afterwards. It looks whenever the window manager acts on a
// window (its state, geometry, frame or mapping, as the window manager's own
// events and the toolkit's tell), so whatever goes against the policy is
// undone when it happens, however late.
#include <QRect>
#include <QWidget>

namespace forms {

// A form: as it is shown, the window manager learns what it allows (a
// frameless form cannot be moved, a fixed-size one neither resized nor
// maximised) and an empty title stays empty. One the user can neither move
// nor resize (frameless, of fixed size) stays where it was shown, at its
// size, never maximised or full screen, whatever a window manager does to it
// (some move, maximise or fill the screen with it despite every hint). Call
// once, as the form is made.
void HoldForm(QWidget& form);

// A box (dismiss-only, of its final fixed size) about to be shown over
// `owner` (or none): it belongs to the owner (transient for it, off the
// taskbar), can only be moved and closed, and comes straight back, at its
// size, whenever it is minimised, maximised, full screen or resized. Its
// frame is centred on `screen` whenever the window manager places it; a move
// the user drags stands. Call before it is shown.
void HoldBox(QWidget& box, QWidget* owner, const QRect& screen);

}  // namespace forms
