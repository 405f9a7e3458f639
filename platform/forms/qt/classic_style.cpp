/*
 * Wraps the toolkit's "Windows" style in a proxy that answers one style hint itself and forwards
 * the others to the base.
 */
#include "platform/forms/qt/classic_style.h"

#include <QProxyStyle>
#include <QStyleFactory>

namespace forms {
namespace {

class Classic : public QProxyStyle {
 public:
  // The proxy takes ownership of the base style created here.
  Classic() : QProxyStyle(QStyleFactory::create("Windows")) {}

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_EtchDisabledText) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

}  // namespace

QStyle* ClassicStyle() { return new Classic; }

}  // namespace forms
