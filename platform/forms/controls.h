#pragma once
// The standard controls a form description can create.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>

#include "platform/runtime/extended.h"

namespace forms {

// Every object that can send an event.
using TObject = QObject;

// A static text that sizes itself to its caption.
class TLabel : public QLabel {
 public:
  explicit TLabel(QWidget* parent);
};

// A one-line entry field without a length limit. Whenever it gets the focus
// other than by a mouse click, its whole text is selected.
class TEdit : public QLineEdit {
 public:
  explicit TEdit(QWidget* parent);
  // The whole current text in the program's character set.
  runtime::Cp1250String Text() const;

 protected:
  void focusInEvent(QFocusEvent* event) override;
};

// A push button; Enter or Space presses it while it has the focus.
class TButton : public QPushButton {
 public:
  explicit TButton(QWidget* parent);
};

}  // namespace forms
