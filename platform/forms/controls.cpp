#include "platform/forms/controls.h"

#include <QFocusEvent>

#include <limits>

#include "platform/runtime/charset.h"

namespace forms {

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
  setFocusPolicy(Qt::NoFocus);
  setTextFormat(Qt::PlainText);  // captions are text, never markup
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
  setMaxLength(std::numeric_limits<int>::max());  // the toolkit's default stops at 32767
}

runtime::Cp1250String TEdit::Text() const { return runtime::Utf8ToCp1250(text().toStdString()); }

void TEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (event->reason() != Qt::MouseFocusReason) selectAll();
}

TButton::TButton(QWidget* parent) : QPushButton(parent) {
  setAutoDefault(false);  // no default button: Enter elsewhere presses nothing
  setFocusPolicy(Qt::StrongFocus);
}

}  // namespace forms
