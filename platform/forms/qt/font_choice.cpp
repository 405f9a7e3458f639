#include "platform/forms/qt/font_choice.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QList>
#include <QStringList>
#include <QThread>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <optional>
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

// Every installed proportional family with all the characters of `texts`, in
// the configuration's order. Listed from the font configuration's index,
// without opening a font.
QStringList InstalledFamilies(const std::vector<DesignedText>& texts) {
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
        if (!families.contains(f, Qt::CaseInsensitive)) families << f;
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

// The summed width error of the texts in `font`.
long long WidthError(const QFont& font, const std::vector<DesignedText>& texts) {
  const QFontMetrics metrics(font);
  long long error = 0;
  for (const DesignedText& t : texts) error += std::llabs(metrics.horizontalAdvance(t.text) - t.width);
  return error;
}

bool CoversAll(const QFont& font, const std::vector<DesignedText>& texts) {
  const QFontMetrics metrics(font);
  for (const DesignedText& t : texts)
    for (const char32_t c : t.text.toUcs4())
      if (!metrics.inFontUcs4(c)) return false;
  return true;
}

// An upright face of regular weight (the designed font has no style): neither
// italic nor oblique, which the database tells apart, nor bold or light.
bool UprightRegular(const QString& family, const QString& style) {
  const QFont face = QFontDatabase::font(family, style, 12);
  return face.style() == QFont::StyleNormal && face.weight() == QFont::Normal;
}

// A family to measure: its upright faces of regular weight, and whether it is the designed font.
struct Candidate {
  QString family;
  QStringList styles;
  bool designed = false;
};

// The families to measure, in order: the configuration's own choices for
// `family` first, then every other sans-serif family installed. (Classifying a
// family costs as much as opening a font: only those that could be measured are.)
std::vector<Candidate> Candidates(const QString& family, const std::vector<DesignedText>& texts) {
  QStringList families = ConfiguredFamilies(family);
  const qsizetype configured = families.size();
  for (const QString& f : InstalledFamilies(texts))
    if (!families.contains(f, Qt::CaseInsensitive)) families << f;
  const QStringList installed = QFontDatabase::families();
  std::vector<Candidate> candidates;
  for (qsizetype i = 0; i < families.size(); ++i) {
    const QString& f = families[i];
    if (!installed.contains(f) || QFontDatabase::isFixedPitch(f)) continue;
    const bool designed = f.compare(family, Qt::CaseInsensitive) == 0;
    if ((!designed || i >= configured) && !IsSansSerif(f)) continue;
    Candidate& c = candidates.emplace_back(Candidate{f, {}, designed});
    for (const QString& style : QFontDatabase::styles(f))
      if (UprightRegular(f, style)) c.styles << style;
  }
  return candidates;
}

// The candidates' faces that have every character of the texts, in order, up
// to the designed font if it has one, measured as far as the choice needs:
// every face's text height, and the widths of those of the height nearest to
// the designed one only (the height decides before the widths).
std::vector<MeasuredFace> MeasureCandidates(const std::vector<Candidate>& candidates, int pixelSize,
                                            int designedTextHeight, const std::vector<DesignedText>& texts) {
  std::vector<MeasuredFace> faces;
  for (const Candidate& c : candidates) {
    for (const QString& style : c.styles) {
      const QFont font = FaceAt(c.family, style, pixelSize);
      if (CoversAll(font, texts)) faces.push_back({c.family, style, QFontMetrics(font).height(), 0});
    }
    if (c.designed && !faces.empty()) break;  // the designed font itself
  }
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

StandInChoice::StandInChoice(const QString& family, int pixelSize, int designedTextHeight,
                             const std::vector<DesignedText>& texts)
    : family_(family), pixelSize_(pixelSize) {
  // Copies for the thread: the caller's may be gone before the choice is made.
  choose_ = [this, designedTextHeight, texts] {
    const std::vector<MeasuredFace> faces =
        MeasureCandidates(Candidates(family_, texts), pixelSize_, designedTextHeight, texts);
    if (!faces.empty()) best_ = faces[BestStandIn(faces, designedTextHeight)];
  };
  // The font configuration is read here, before a second thread can use it:
  // two threads reading it at once leave fontconfig's shared state corrupt.
  FcInit();
  // The choice is announced as soon as it is made: the faces are closed after
  // that, while the caller lays out the form.
  thread_.reset(QThread::create([this] {
    std::exchange(choose_, nullptr)();
    const std::lock_guard<std::mutex> lock(mutex_);
    chosen_ = true;
    announce_.notify_all();
  }));
  thread_->start();
  if (!thread_->isRunning() && !thread_->isFinished()) thread_.reset();  // no thread: chosen in Font()
}

StandInChoice::~StandInChoice() {
  if (!thread_) return;
  thread_->wait();
}

QFont StandInChoice::Font() {
  if (thread_) {
    std::unique_lock<std::mutex> lock(mutex_);
    announce_.wait(lock, [this] { return chosen_; });
  } else if (choose_) {
    std::exchange(choose_, nullptr)();
  }
  if (!best_) {
    QFont font(family_);
    font.setPixelSize(pixelSize_);
    return font;
  }
  return FaceAt(best_->family, best_->style, pixelSize_);
}

QFont StandInFont(const QString& family, int pixelSize, int designedTextHeight,
                  const std::vector<DesignedText>& texts) {
  return StandInChoice(family, pixelSize, designedTextHeight, texts).Font();
}

}  // namespace forms
