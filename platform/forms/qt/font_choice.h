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

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QThread;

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

// The stand-in for a designed font (see StandInFont), chosen on a thread of
// its own while the caller goes on: Font() waits for the choice. The faces
// measured are opened on that thread only, and the toolkit closes them all
// when it ends (the destructor waits for that), so that the faces not chosen
// take no memory afterwards.
class StandInChoice {
 public:
  StandInChoice(const QString& family, int pixelSize, int designedTextHeight, const std::vector<DesignedText>& texts);
  ~StandInChoice();
  StandInChoice(const StandInChoice&) = delete;
  StandInChoice& operator=(const StandInChoice&) = delete;

  // The chosen face at the pixel size (the toolkit's choice for the family
  // where no face could be measured).
  QFont Font();

 private:
  QString family_;
  int pixelSize_;
  std::function<void()> choose_;  // the choice still to make
  std::optional<MeasuredFace> best_;
  std::mutex mutex_;
  std::condition_variable announce_;
  bool chosen_ = false;  // by the thread (under mutex_)
  std::unique_ptr<QThread> thread_;
};

// The designed font if installed, else the best stand-in among the upright,
// regular faces that the desktop's font configuration offers for `family` and
// every other installed proportional sans-serif face with the texts'
// characters; at `pixelSize`. Falls back to the toolkit's choice when none can be measured.
QFont StandInFont(const QString& family, int pixelSize, int designedTextHeight,
                  const std::vector<DesignedText>& texts);

}  // namespace forms
