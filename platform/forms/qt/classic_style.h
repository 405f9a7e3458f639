#pragma once
// The look the forms and boxes are drawn in.
#include <QStyle>

namespace forms {

// The toolkit's classic built-in style ("Windows": bevelled buttons, a frame
// on the default button, a dotted focus rectangle, sunken entry fields), with
// one change: disabled text is not etched, so that a window disabled while a
// box is open keeps its look (it takes no input; nothing else changes).
QStyle* ClassicStyle();

}  // namespace forms
