#pragma once
// The standard controls a form description can create.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>

#include "platform/forms/object.h"
#include "platform/runtime/text/cp1250_string.h"

namespace forms {

// A static text that sizes itself to its caption.
class TLabel : public QLabel, public TObject {
 public:
  explicit TLabel(QWidget* parent);
};

// A one-line entry field without a length limit. Whenever it gets the focus
// other than by a mouse click, its whole text is selected. A paste (keys,
// middle button, menu, drop) takes the pasted text up to its first line break.
//
// The field keeps text of any length, but lays out only a window of it around
// the cursor (kShownWindow characters): the toolkit's line edit holds that
// window, and edits made in it are carried over into the whole text. The
// window moves as the cursor nears its edges; Home and End go to the ends of
// the whole text; Select All, copy, cut, delete and typing over it act on the
// whole text. A selection made by hand stays within the window.
class TEdit : public QLineEdit, public TObject {
 public:
  static constexpr qsizetype kShownWindow = 512;
  static constexpr qsizetype kMargin = 64;

  explicit TEdit(QWidget* parent);
  // The whole current text in the program's character set.
  runtime::Cp1250String Text() const;
  // The whole current text.
  QString WholeText() const { return long_ ? whole_ : QLineEdit::text(); }
  // Replaces the whole text; the cursor goes to its end.
  void SetWholeText(QString text);
  // Inserts `text` up to its first line break in place of the selection, as a paste does.
  void Paste(QString text);
  // Selects the whole text, not only what is shown.
  void SelectWhole();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void PasteFromClipboard();
  void CopyWhole();
  // Shows `whole` with the cursor at `cursor`, as a window when it is long.
  // Should memory run out on the way, the field is left as it was and
  // std::bad_alloc goes on to the application's report.
  void Show(QString whole, qsizetype cursor);
  void ShowUnchecked(QString whole, qsizetype cursor);
  // Moves the window so that `cursor` (in the whole text) stands in its middle.
  void ShowAround(qsizetype cursor, bool keepSelection);
  void KeepCursorInView();
  // Carries an edit made in the window over into the whole text.
  void ShownTextChanged(const QString& now);
  void ShownSelectionChanged();

  bool long_ = false;        // whole_ holds the text, the line edit a window of it
  QString whole_;
  QString shown_;            // what the line edit holds, while long_
  qsizetype offset_ = 0;     // where shown_ starts in whole_
  bool allSelected_ = false;  // the whole text is selected, while long_
  bool syncing_ = false;     // the line edit's text is being set from here
};

// A push button; Enter or Space presses it while it has the focus.
class TButton : public QPushButton, public TObject {
 public:
  explicit TButton(QWidget* parent);
};

}  // namespace forms
