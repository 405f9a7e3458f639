// Prints the stand-in face chosen for "MS Sans Serif" over a sweep of pixel
// sizes, designed text heights and designed prompt widths, one line each, for
// the font set FONTCONFIG_FILE names (font_choice_faces.sh compares it with
// the recorded choice):
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>

#include <cstdio>

#include "platform/forms/qt/font_choice.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  for (const int px : {8, 11, 14})
    for (int height = px - 1; height <= px + 6; ++height)
      for (int width = 100; width <= 280; width += 20) {
        const QFont font = forms::StandInFont("MS Sans Serif", px, height,
                                              {{"Zadejte poloměr koule v centimetrech", width}});
        const QFontInfo info(font);
        std::printf("%2d px, text %2d high, prompt %3d wide: %s/%s (%d high)\n", px, height, width,
                    qPrintable(info.family()), qPrintable(info.styleName()), QFontMetrics(font).height());
      }
  return 0;
}
