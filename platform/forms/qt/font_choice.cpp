#include "platform/forms/qt/font_choice.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QList>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <map>
#include <string_view>
#include <tuple>
#include <utility>

namespace forms {
namespace {

// The families the font configuration offers for `family`, in its order of
// preference: the name itself, its metric aliases, then the generic list it
// falls into (an unknown name falls into sans-serif).
QStringList ConfiguredFamilies(const QString& family) {
  QStringList families;
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return families;
  const QByteArray name = family.toUtf8();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
  if (FcConfigSubstitute(nullptr, pattern, FcMatchPattern)) {
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
      const QString f = QString::fromUtf8(reinterpret_cast<const char*>(value));
      if (!families.contains(f, Qt::CaseInsensitive)) families << f;
    }
  }
  FcPatternDestroy(pattern);
  return families;
}

// The generic family the font configuration files `family` under: the first
// generic name among its substitutes (an unclassified one falls into sans-serif).
bool IsSansSerif(const QString& family) {
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return false;
  const QByteArray name = family.toUtf8();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
  bool sans = false;
  if (FcConfigSubstitute(nullptr, pattern, FcMatchPattern)) {
    FcChar8* value = nullptr;
    for (int i = 1; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
      const std::string_view generic(reinterpret_cast<const char*>(value));
      if (generic == "sans-serif") sans = true;
      if (generic == "sans-serif" || generic == "serif" || generic == "monospace" || generic == "cursive" ||
          generic == "fantasy")
        break;
    }
  }
  FcPatternDestroy(pattern);
  return sans;
}

// Every installed proportional sans-serif family with all the characters of
// `texts`, in the configuration's order. Listed from the font configuration's
// index, without opening a font.
QStringList InstalledSansFamilies(const std::vector<DesignedText>& texts) {
  QStringList families;
  FcPattern* pattern = FcPatternCreate();
  FcCharSet* characters = FcCharSetCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_SPACING, nullptr);
  if (pattern != nullptr && characters != nullptr && objects != nullptr) {
    for (const DesignedText& t : texts)
      for (const char32_t c : t.text.toUcs4()) FcCharSetAddChar(characters, c);
    FcPatternAddCharSet(pattern, FC_CHARSET, characters);
    if (FcFontSet* fonts = FcFontList(nullptr, pattern, objects)) {
      for (int i = 0; i < fonts->nfont; ++i) {
        int spacing = FC_PROPORTIONAL;
        FcPatternGetInteger(fonts->fonts[i], FC_SPACING, 0, &spacing);
        FcChar8* value = nullptr;
        if (spacing >= FC_MONO || FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &value) != FcResultMatch) continue;
        const QString f = QString::fromUtf8(reinterpret_cast<const char*>(value));
        if (!families.contains(f, Qt::CaseInsensitive) && IsSansSerif(f)) families << f;
      }
      FcFontSetDestroy(fonts);
    }
  }
  if (objects != nullptr) FcObjectSetDestroy(objects);
  if (characters != nullptr) FcCharSetDestroy(characters);
  if (pattern != nullptr) FcPatternDestroy(pattern);
  return families;
}

QFont FaceAt(const QString& family, const QString& style, int pixelSize) {
  QFont font(family);
  font.setStyleName(style);
  font.setPixelSize(pixelSize);
  return font;
}

MeasuredFace Measure(const QString& family, const QString& style, int pixelSize,
                     const std::vector<DesignedText>& texts) {
  const QFontMetrics metrics(FaceAt(family, style, pixelSize));
  MeasuredFace face{family, style, metrics.height(), 0};
  for (const DesignedText& t : texts) face.widthError += std::llabs(metrics.horizontalAdvance(t.text) - t.width);
  return face;
}

bool CoversAll(const QFont& font, const std::vector<DesignedText>& texts) {
  const QFontMetrics metrics(font);
  for (const DesignedText& t : texts)
    for (const char32_t c : t.text.toUcs4())
      if (!metrics.inFontUcs4(c)) return false;
  return true;
}

}  // namespace

std::size_t BestStandIn(const std::vector<MeasuredFace>& faces, int designedTextHeight) {
  std::size_t best = 0;
  const auto key = [&](std::size_t i) {
    return std::make_tuple(std::abs(faces[i].textHeight - designedTextHeight), faces[i].widthError, i);
  };
  for (std::size_t i = 1; i < faces.size(); ++i)
    if (key(i) < key(best)) best = i;
  return best;
}

QFont StandInFont(const QString& family, int pixelSize, int designedTextHeight,
                  const std::vector<DesignedText>& texts) {
  const QStringList installed = QFontDatabase::families();
  std::vector<MeasuredFace> faces;
  // The configuration's own choices first, then every other sans-serif face installed.
  QStringList candidates = ConfiguredFamilies(family);
  for (const QString& f : InstalledSansFamilies(texts))
    if (!candidates.contains(f, Qt::CaseInsensitive)) candidates << f;
  for (const QString& candidate : candidates) {
    if (!installed.contains(candidate) || QFontDatabase::isFixedPitch(candidate)) continue;
    const bool designed = candidate.compare(family, Qt::CaseInsensitive) == 0;
    if (!designed && !IsSansSerif(candidate)) continue;
    for (const QString& style : QFontDatabase::styles(candidate)) {
      // Upright faces of regular weight only: the designed font has no style.
      if (QFontDatabase::italic(candidate, style) || QFontDatabase::weight(candidate, style) != QFont::Normal) continue;
      if (!CoversAll(FaceAt(candidate, style, pixelSize), texts)) continue;
      faces.push_back(Measure(candidate, style, pixelSize, texts));
    }
    if (designed && !faces.empty()) break;  // the designed font itself
  }
  if (faces.empty()) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    return font;
  }
  const MeasuredFace& best = faces[BestStandIn(faces, designedTextHeight)];
  return FaceAt(best.family, best.style, pixelSize);
}

}  // namespace forms
