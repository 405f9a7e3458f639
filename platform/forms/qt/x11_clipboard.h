#pragma once
// The clipboard's text for a paste, as QClipboard::text gives it.
#include <QClipboard>
#include <QString>

namespace forms {

// On X11 the text is read on an X connection of our own, in small pieces and
// weighed before it is taken: a failed allocation inside the toolkit's own
// reading closes the toolkit's display connection (its library gives up the
// connection when a reply buffer cannot be had), and the program with it.
// Throws std::bad_alloc when the text does not fit (or that connection fails);
// an owner that does not answer in time gives an empty text. When this
// program owns the clipboard, and elsewhere than on X11, the toolkit answers.
QString ClipboardText(QClipboard::Mode mode);

}  // namespace forms
