"""Drives the running program through the accessibility bus, as a screen
reader would: while a box is open the main window's controls report
themselves disabled and refuse their actions; once it is dismissed they work
again. Exits non-zero with a message on the first fault."""
import os
import sys
import time

import pyatspi
from gi.repository import GLib


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


# One deadline for every wait, generous for a loaded machine (smoke_lib.sh's).
WAIT_SECONDS = float(os.environ.get("SMOKE_WAIT", "60"))


def wait_for(predicate, what, seconds=WAIT_SECONDS):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    fail("timed out waiting for " + what)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "koule":
            return app
    return None


def find(node, role, name=None):
    """The first descendant with this role (and name)."""
    for child in node:
        if child is None:
            continue
        if child.getRole() == role and (name is None or child.name == name):
            return child
        found = find(child, role, name)
        if found is not None:
            return found
    return None


def windows(app):
    return [w for w in app if w is not None and w.getState().contains(pyatspi.STATE_SHOWING)]


def press(button):
    """Asks for the button's press action; True when the program took it."""
    action = button.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("press", "Press", "click"):
            return action.doAction(i)
    return action.doAction(0)


def try_press(button):
    """Presses where the program lets it; a refusal may come back as an error."""
    try:
        return press(button)
    except GLib.GError:
        return False


def try_edit(field):
    """Every editing call a screen reader has; a refusal may come back as an error."""
    text = field.queryEditableText()
    for call in (lambda: text.setTextContents("9"), lambda: text.insertText(0, "9", 1),
                 lambda: text.deleteText(0, 1), lambda: text.pasteText(0)):
        try:
            call()
        except GLib.GError:
            pass


def field_text(field):
    text = field.queryText()
    return text.getText(0, text.characterCount)


def enabled(accessible):
    return accessible.getState().contains(pyatspi.STATE_ENABLED)


app = wait_for(application, "the program on the accessibility bus")
main = wait_for(lambda: find(app, pyatspi.ROLE_FRAME), "the main window as a frame")
compute = find(main, pyatspi.ROLE_PUSH_BUTTON, "Vypočti")
end = find(main, pyatspi.ROLE_PUSH_BUTTON, "KONEC")
field = find(main, pyatspi.ROLE_TEXT)
if compute is None or end is None or field is None:
    fail("the main window lacks its controls")
if field.name != "Zadejte poloměr koule v centimetrech":
    fail("the field is named %r" % field.name)

for entry, icon in (("0", False), ("abc", True)):  # the simple box, then the error display
    field.queryEditableText().setTextContents(entry)
    press(compute)
    wait_for(lambda: len(windows(app)) == 2, "a box after %r" % entry)
    box = [w for w in windows(app) if w != main][0]
    stop = find(box, pyatspi.ROLE_IMAGE, "Chyba")
    if (stop is not None) != icon:
        fail("box for %r: stop icon %s" % (entry, "missing" if icon else "present"))
    for control in (compute, end, field):
        if enabled(control):
            fail("%s reports itself enabled while a box is open" % control.name)
    try_press(compute)
    try_press(end)
    try_edit(field)
    # A press is carried out a moment after it is asked for (the button shows
    # itself pressed first): the time a wrong press would need to show. A slow
    # machine can only make this check weaker, never fail a good program.
    time.sleep(0.5)
    if field_text(field) != entry:
        fail("the field was edited while a box was open: %r" % field_text(field))
    if len(windows(app)) != 2:
        fail("the main window took an action while a box was open (%d windows)" % len(windows(app)))
    press(find(box, pyatspi.ROLE_PUSH_BUTTON, "OK"))
    wait_for(lambda: len(windows(app)) == 1, "the box to close")
    wait_for(lambda: enabled(compute) and enabled(end), "the main window enabled again")

press(end)
print("accessibility check passed")
