#pragma once
// Choosing the face that stands in for a designed font that is not installed.
//
// A form is designed in one font, and its description records that font's
// metrics: the text height at the designed size, and the width of every
// auto-sized label's caption. The stand-in is the installed face that
// reproduces them best, measured, not guessed from its name. Ex: at 11 px,
// DejaVu Sans Condensed (text 13 px high, prompt 189 px wide) stands in for a
// face designed 13 high with the prompt 178 wide, ahead of DejaVu Sans (13, 210)
// and Liberation Sans (12, 183); Noto Sans (15) and FreeSans (11) only where no
// face of the right height is installed.
#include <QFont>
#include <QString>

#include <cstddef>
#include <vector>

namespace forms {

// A text as designed: its caption and the width it had in the designed font.
struct DesignedText {
  QString text;
  int width = 0;
};

// One installed face as measured at the designed pixel size.
struct MeasuredFace {
  QString family;
  QString style;
  int textHeight = 0;
  long long widthError = 0;  // summed over the designed texts, in pixels
};

// The index of the best stand-in among `faces` (listed in the desktop's order
// of preference): the text height nearest to the designed one first, then the
// smallest width error, then the desktop's preference. `faces` is not empty.
std::size_t BestStandIn(const std::vector<MeasuredFace>& faces, int designedTextHeight);

// The designed font if installed, else the best stand-in among the upright,
// regular, proportional faces with every character of the texts that the
// desktop's font configuration offers for `family`, and every other such face
// of a family it files under sans-serif; at `pixelSize`. The faces are listed
// from the font configuration's font set, the one the toolkit's font database
// is read from, and measured with the toolkit's own metrics. Where none can be
// measured, or the choice fails (memory), the toolkit's choice for `family`.
QFont StandInFont(const QString& family, int pixelSize, int designedTextHeight,
                  const std::vector<DesignedText>& texts);

}  // namespace forms
