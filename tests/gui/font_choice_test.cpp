// Which installed face stands in for the designed font.
#include "platform/forms/qt/font_choice.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

namespace {

using forms::BestStandIn;
using forms::MeasuredFace;

// Faces as measured at 11 px against the designed prompt, 178 px wide.
const MeasuredFace kDejaVu{"DejaVu Sans", "Book", 13, 210 - 178};
const MeasuredFace kDejaVuCondensed{"DejaVu Sans", "Condensed", 13, 189 - 178};
const MeasuredFace kLiberation{"Liberation Sans", "Regular", 12, 183 - 178};
const MeasuredFace kNoto{"Noto Sans", "Regular", 15, 196 - 178};
const MeasuredFace kFreeSans{"FreeSans", "Regular", 11, 179 - 178};

TEST(BestStandIn, TheDesignedTextHeightFirstThenTheWidths) {
  struct Row {
    const char* desktop;
    std::vector<MeasuredFace> faces;  // in the desktop's order of preference
    MeasuredFace expected;
  };
  const Row rows[] = {
      {"DejaVu only", {kDejaVu}, kDejaVu},
      {"DejaVu with its condensed faces", {kDejaVu, kDejaVuCondensed}, kDejaVuCondensed},
      {"Liberation preferred, closer in width", {kLiberation, kDejaVu}, kDejaVu},
      {"Noto preferred", {kNoto, kDejaVu, kFreeSans}, kDejaVu},
      {"no face of the designed height", {kNoto, kFreeSans, kLiberation}, kLiberation},
      {"equal faces: the desktop's preference", {kFreeSans, {"Other", "Regular", 11, 1}}, kFreeSans},
  };
  for (const Row& r : rows) {
    const MeasuredFace& best = r.faces[BestStandIn(r.faces, 13)];
    EXPECT_EQ(best.family + "/" + best.style, r.expected.family + "/" + r.expected.style) << r.desktop;
  }
}

// The test's private font set holds fonts-dejavu-core only.
TEST(StandInFont, MeasuredAmongTheInstalledFaces) {
  const QFont font = forms::StandInFont("MS Sans Serif", 11, 13, {{"Zadejte poloměr koule v centimetrech", 178}});
  EXPECT_EQ(QFontInfo(font).family(), "DejaVu Sans");
  EXPECT_EQ(QFontMetrics(font).height(), 13);
  EXPECT_EQ(font.pixelSize(), 11);
}

// The private font set adds fonts-dejavu-extra: condensed, oblique and light faces.
TEST(StandInFontAmongExtraFaces, UprightFacesOfRegularWeightOnly) {
  struct Row {
    int pixelSize;
    int designedTextHeight;
    int designedWidth;
    const char* expectedStyle;
  };
  const Row rows[] = {
      {11, 13, 178, "Condensed"},  // the condensed face, closer in width than the oblique condensed one
      {8, 9, 178, "Book"},         // the oblique face measures the same as the upright one and comes first
      {8, 9, 120, "Condensed"},
  };
  for (const Row& r : rows) {
    const QFont font = forms::StandInFont("MS Sans Serif", r.pixelSize, r.designedTextHeight,
                                          {{"Zadejte poloměr koule v centimetrech", r.designedWidth}});
    const QFontInfo info(font);
    EXPECT_EQ(info.family().toStdString(), "DejaVu Sans") << r.pixelSize;
    EXPECT_EQ(info.styleName().toStdString(), r.expectedStyle) << r.pixelSize << " px, " << r.designedWidth;
    EXPECT_EQ(info.style(), QFont::StyleNormal) << r.pixelSize;
    EXPECT_EQ(info.weight(), QFont::Normal) << r.pixelSize;
  }
}

}  // namespace
