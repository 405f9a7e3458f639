#include "platform/forms/qt/font_choice.h"

#include <QFontMetrics>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <limits>
#include <tuple>

namespace forms {
namespace {

// The family names the font configuration puts in the place of `family`, in
// its order of preference: the name itself, its metric aliases, then the
// generic families it is filed under with their preferred members (an
// unknown name falls into sans-serif).
QStringList Substitutes(const QString& family) {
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

// Whether the configuration files `family` under sans-serif: the first generic
// name among its substitutes decides.
bool IsSansSerif(const QString& family) {
  const QStringList substitutes = Substitutes(family);
  for (qsizetype i = 1; i < substitutes.size(); ++i) {
    const QString& generic = substitutes[i];
    if (generic == "sans-serif") return true;
    if (generic == "serif" || generic == "monospace" || generic == "cursive" || generic == "fantasy") return false;
  }
  return false;
}

// A face fit to stand in, as the font configuration describes it without
// opening the font: proportional, upright (neither italic nor oblique), of
// regular weight (the designed font has no style), with every character.
bool Eligible(FcPattern* face, const std::vector<char32_t>& characters) {
  int spacing = FC_PROPORTIONAL, slant = FC_SLANT_ROMAN, weight = FC_WEIGHT_REGULAR;
  FcPatternGetInteger(face, FC_SPACING, 0, &spacing);
  FcPatternGetInteger(face, FC_SLANT, 0, &slant);
  if (spacing >= FC_MONO || slant == FC_SLANT_ITALIC || slant == FC_SLANT_OBLIQUE) return false;
  if (FcPatternGetInteger(face, FC_WEIGHT, 0, &weight) != FcResultMatch || weight != FC_WEIGHT_REGULAR) return false;
  FcCharSet* charset = nullptr;
  if (FcPatternGetCharSet(face, FC_CHARSET, 0, &charset) != FcResultMatch) return false;
  return std::all_of(characters.begin(), characters.end(), [&](char32_t c) { return FcCharSetHasChar(charset, c); });
}

// A family to measure: its eligible faces by style name.
struct Candidate {
  QString family;
  QStringList styles;
};

// The families to measure, in order: those the configuration offers for
// `family` first, then every other family with an eligible face, in the font
// set's order; other than the designed one, only families filed under
// sans-serif. Where the designed family is installed, it alone.
std::vector<Candidate> Candidates(const QString& family, const std::vector<DesignedText>& texts) {
  std::vector<char32_t> characters;
  for (const DesignedText& t : texts)
    for (const char32_t c : t.text.toUcs4()) characters.push_back(c);
  std::sort(characters.begin(), characters.end());
  characters.erase(std::unique(characters.begin(), characters.end()), characters.end());

  std::vector<Candidate> found;
  for (const FcSetName set : {FcSetSystem, FcSetApplication}) {
    const FcFontSet* fonts = FcConfigGetFonts(nullptr, set);
    if (fonts == nullptr) continue;
    for (int i = 0; i < fonts->nfont; ++i) {
      FcChar8* familyName = nullptr;
      FcChar8* styleName = nullptr;
      if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &familyName) != FcResultMatch ||
          FcPatternGetString(fonts->fonts[i], FC_STYLE, 0, &styleName) != FcResultMatch ||
          !Eligible(fonts->fonts[i], characters))
        continue;
      const QString f = QString::fromUtf8(reinterpret_cast<const char*>(familyName));
      const QString style = QString::fromUtf8(reinterpret_cast<const char*>(styleName));
      auto c = std::find_if(found.begin(), found.end(), [&](const Candidate& k) { return k.family == f; });
      if (c == found.end()) c = found.insert(found.end(), Candidate{f, {}});
      if (!c->styles.contains(style)) c->styles << style;
    }
  }

  const auto named = [](const QString& f) {
    return [&f](const Candidate& c) { return c.family.compare(f, Qt::CaseInsensitive) == 0; };
  };
  if (const auto designed = std::find_if(found.begin(), found.end(), named(family)); designed != found.end())
    return {*designed};
  std::vector<Candidate> candidates;
  for (const QString& f : Substitutes(family))  // the configuration's preference first
    if (const auto c = std::find_if(found.begin(), found.end(), named(f)); c != found.end()) {
      candidates.push_back(std::move(*c));
      found.erase(c);
    }
  candidates.insert(candidates.end(), found.begin(), found.end());
  std::erase_if(candidates, [](const Candidate& c) { return !IsSansSerif(c.family); });
  return candidates;
}

QFont FaceAt(const QString& family, const QString& style, int pixelSize) {
  QFont font(family);
  font.setStyleName(style);
  font.setPixelSize(pixelSize);
  return font;
}

// The summed width error of the texts in `font`.
long long WidthError(const QFont& font, const std::vector<DesignedText>& texts) {
  const QFontMetrics metrics(font);
  long long error = 0;
  for (const DesignedText& t : texts) error += std::llabs(metrics.horizontalAdvance(t.text) - t.width);
  return error;
}

// The candidates' faces measured as far as the choice needs: every face's
// text height, and the widths of those of the height nearest to the designed
// one only (the height decides before the widths).
std::vector<MeasuredFace> Measure(const std::vector<Candidate>& candidates, int pixelSize, int designedTextHeight,
                                  const std::vector<DesignedText>& texts) {
  std::vector<MeasuredFace> faces;
  for (const Candidate& c : candidates)
    for (const QString& style : c.styles)
      faces.push_back({c.family, style, QFontMetrics(FaceAt(c.family, style, pixelSize)).height(), 0});
  const auto distance = [&](const MeasuredFace& f) { return std::abs(f.textHeight - designedTextHeight); };
  int nearest = std::numeric_limits<int>::max();
  for (const MeasuredFace& f : faces) nearest = std::min(nearest, distance(f));
  std::erase_if(faces, [&](const MeasuredFace& f) { return distance(f) != nearest; });
  for (MeasuredFace& f : faces) f.widthError = WidthError(FaceAt(f.family, f.style, pixelSize), texts);
  return faces;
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
  try {
    const std::vector<MeasuredFace> faces =
        Measure(Candidates(family, texts), pixelSize, designedTextHeight, texts);
    if (!faces.empty()) {
      const MeasuredFace& best = faces[BestStandIn(faces, designedTextHeight)];
      return FaceAt(best.family, best.style, pixelSize);
    }
  } catch (const std::exception&) {
    // Out of memory while choosing: the form still shows, in the toolkit's choice.
  }
  QFont font(family);
  font.setPixelSize(pixelSize);
  return font;
}

}  // namespace forms
