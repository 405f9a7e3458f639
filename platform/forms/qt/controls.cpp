#include "platform/forms/qt/controls.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStringEncoder>

#include <algorithm>
#include <limits>
#include <new>

#include "platform/forms/qt/address_room.h"
#include "platform/forms/qt/application.h"
#include "platform/forms/qt/x11_clipboard.h"
#include "platform/runtime/text/charset.h"

namespace forms {
namespace {

bool IsLineBreak(QChar c) {
  return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029);
}

// The text of a paste: up to its first line break, as single-line fields take it.
QString FirstLine(QString text) {
  const auto end = std::find_if(text.cbegin(), text.cend(), IsLineBreak);
  text.truncate(end - text.cbegin());
  return text;
}

// The UTF-8 form of `text`, allocated at its exact size (the toolkit's own
// conversion asks for three bytes a character first).
QByteArray Utf8(const QString& text) {
  qsizetype size = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    if (c < 0x80) {
      size += 1;
    } else if (c < 0x800) {
      size += 2;
    } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      size += 4;
      ++i;
    } else {
      size += 3;  // a lone surrogate goes as the replacement character
    }
  }
  QByteArray bytes(size, Qt::Uninitialized);
  QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
  bytes.truncate(encoder.appendToBuffer(bytes.data(), text) - bytes.data());
  return bytes;
}

// A long text on the clipboard. Another program asks for it as bytes, which
// the toolkit would make inside its answer, where a failed allocation would
// leave that program waiting for ever. Here the bytes are made first: when
// they do not fit, the other program gets an empty text at once and the box
// says why.
class LongTextForOthers : public QMimeData {
 public:
  explicit LongTextForOthers(const QString& text) { setText(text); }

 protected:
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
    QVariant data = QMimeData::retrieveData(mimeType, type);
    if (type.id() != QMetaType::QByteArray || data.metaType().id() != QMetaType::QString) return data;
    try {
      return Utf8(data.toString());
    } catch (const std::bad_alloc&) {
      if (ToolkitApplication* application = ToolkitApplication::Instance()) application->ShowOutOfMemoryLater();
      return QByteArray();
    }
  }
};

}  // namespace

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
  setFocusPolicy(Qt::NoFocus);
  setTextFormat(Qt::PlainText);  // captions are text, never markup
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
  setMaxLength(std::numeric_limits<int>::max());  // the toolkit's default stops at 32767
  connect(this, &QLineEdit::textChanged, this, [this](const QString& now) { ShownTextChanged(now); });
  connect(this, &QLineEdit::selectionChanged, this, [this] { ShownSelectionChanged(); });
}

runtime::Cp1250String TEdit::Text() const {
  return runtime::Utf8ToCp1250(WholeText().toStdString());
}

void TEdit::SetWholeText(QString text) {
  const qsizetype end = text.size();
  Show(std::move(text), end);
}

void TEdit::SelectWhole() {
  if (long_) {
    const QSignalBlocker quiet(this);  // selecting all is not a change of the selection by hand
    QLineEdit::selectAll();
    allSelected_ = true;
  } else {
    QLineEdit::selectAll();
  }
}

void TEdit::Paste(QString pasted) {
  if (isReadOnly()) return;
  pasted = FirstLine(std::move(pasted));
  if (!long_ && QLineEdit::text().size() - selectedText().size() + pasted.size() <= kShownWindow) {
    insert(pasted);  // short enough to stay in the line edit, with its undo
    return;
  }
  // The field's text and the copies made while it is shown, each at most the
  // size of the whole, with room left for the toolkit: or the "Out of memory." box.
  const qsizetype held = long_ ? whole_.size() : QLineEdit::text().size();
  const auto wholeBytes = static_cast<std::size_t>(held + pasted.size()) * sizeof(QChar);
  if (!AddressRoom(4 * wholeBytes + kToolkitHeadroom)) throw std::bad_alloc();
  // A copy that shares the text: should the edit below fail for memory, the
  // field still holds what it held.
  QString whole = long_ ? whole_ : QLineEdit::text();
  qsizetype start = (long_ ? offset_ : 0) + cursorPosition();
  qsizetype end = start;
  if (long_ && allSelected_) {
    start = 0;
    end = whole.size();
  } else if (hasSelectedText()) {
    start = (long_ ? offset_ : 0) + selectionStart();
    end = start + selectionLength();
  }
  if (start == 0 && end == whole.size()) {
    whole = pasted;  // shares the clipboard's copy rather than making one more
  } else {
    whole.replace(start, end - start, pasted);
  }
  Show(std::move(whole), start + pasted.size());
}

void TEdit::PasteFromClipboard() { Paste(ClipboardText(QClipboard::Clipboard)); }

void TEdit::CopyWhole() {
  if (long_ && allSelected_) {
    QGuiApplication::clipboard()->setMimeData(new LongTextForOthers(whole_));
  } else {
    copy();
  }
}

void TEdit::Show(QString whole, qsizetype cursor) {
  // An allocation that fails on the way leaves the field exactly as it was:
  // the old state is kept aside (shared copies, no allocation) and put back.
  const bool wasLong = long_, wasAllSelected = allSelected_;
  const QString oldWhole = whole_, oldShown = shown_, oldText = QLineEdit::text();
  const qsizetype oldOffset = offset_;
  const int oldCursor = cursorPosition(), oldStart = selectionStart(), oldLength = selectionLength();
  try {
    ShowUnchecked(std::move(whole), cursor);
  } catch (const std::bad_alloc&) {
    long_ = wasLong;
    allSelected_ = wasAllSelected;
    whole_ = oldWhole;
    shown_ = oldShown;
    offset_ = oldOffset;
    syncing_ = true;
    QLineEdit::setText(oldText);
    if (oldLength > 0) setSelection(oldStart, oldLength);
    else setCursorPosition(oldCursor);
    syncing_ = false;
    throw;
  }
}

void TEdit::ShowUnchecked(QString whole, qsizetype cursor) {
  allSelected_ = false;
  if (whole.size() <= kShownWindow) {
    long_ = false;
    whole_.clear();
    shown_.clear();
    offset_ = 0;
    syncing_ = true;
    QLineEdit::setText(whole);
    setCursorPosition(static_cast<int>(cursor));
    syncing_ = false;
    return;
  }
  long_ = true;
  whole_ = std::move(whole);
  ShowAround(cursor, false);
}

void TEdit::ShowAround(qsizetype cursor, bool keepSelection) {
  qsizetype anchor = cursor;
  if (keepSelection && hasSelectedText()) {
    const qsizetype start = offset_ + selectionStart(), end = start + selectionLength();
    anchor = cursor == start ? end : start;
  }
  const qsizetype size = whole_.size();
  offset_ = std::clamp<qsizetype>(cursor - kShownWindow / 2, 0, std::max<qsizetype>(0, size - kShownWindow));
  // Read through const access: a non-const one would copy a shared text whole.
  if (offset_ > 0 && whole_.at(offset_).isLowSurrogate()) --offset_;  // never half a character
  qsizetype length = std::min(kShownWindow, size - offset_);
  if (offset_ + length < size && whole_.at(offset_ + length).isLowSurrogate()) ++length;
  shown_ = whole_.mid(offset_, length);
  syncing_ = true;
  QLineEdit::setText(shown_);
  const int cursorInside = static_cast<int>(std::clamp<qsizetype>(cursor - offset_, 0, length));
  const int anchorInside = static_cast<int>(std::clamp<qsizetype>(anchor - offset_, 0, length));
  if (anchorInside != cursorInside) {
    setSelection(anchorInside, cursorInside - anchorInside);
  } else {
    setCursorPosition(cursorInside);
  }
  syncing_ = false;
}

void TEdit::KeepCursorInView() {
  if (!long_ || allSelected_) return;
  const qsizetype cursor = cursorPosition();
  const bool nearStart = cursor < kMargin && offset_ > 0;
  const bool nearEnd = cursor > shown_.size() - kMargin && offset_ + shown_.size() < whole_.size();
  if (nearStart || nearEnd) ShowAround(offset_ + cursor, true);
}

void TEdit::ShownTextChanged(const QString& now) {
  if (syncing_ || !long_) return;
  // The edit lies between what the old and the new window have in common at both ends.
  const qsizetype common = std::min(shown_.size(), now.size());
  qsizetype prefix = 0;
  while (prefix < common && shown_.at(prefix) == now.at(prefix)) ++prefix;
  qsizetype suffix = 0;
  while (suffix < common - prefix && shown_.at(shown_.size() - 1 - suffix) == now.at(now.size() - 1 - suffix)) ++suffix;
  try {
    whole_.replace(offset_ + prefix, shown_.size() - prefix - suffix, now.mid(prefix, now.size() - prefix - suffix));
  } catch (const std::bad_alloc&) {
    // The whole text could not take the edit: the window takes it back.
    const int cursor = static_cast<int>(std::min<qsizetype>(prefix, shown_.size()));
    syncing_ = true;
    QLineEdit::setText(shown_);
    setCursorPosition(cursor);
    syncing_ = false;
    throw;
  }
  shown_ = now;
  allSelected_ = false;
  if (offset_ == 0 && shown_.size() == whole_.size()) {  // all of it fits the line edit again
    long_ = false;
    whole_.clear();
    shown_.clear();
  }
}

void TEdit::ShownSelectionChanged() {
  if (!syncing_) allSelected_ = false;
}

void TEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (event->reason() != Qt::MouseFocusReason) SelectWhole();
}

void TEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    PasteFromClipboard();
    return event->accept();
  }
  if (long_) {
    if (event->matches(QKeySequence::SelectAll)) {
      SelectWhole();
      return event->accept();
    }
    if (event->matches(QKeySequence::MoveToStartOfLine) || event->matches(QKeySequence::MoveToStartOfDocument)) {
      ShowAround(0, false);
      return event->accept();
    }
    if (event->matches(QKeySequence::MoveToEndOfLine) || event->matches(QKeySequence::MoveToEndOfDocument)) {
      ShowAround(whole_.size(), false);
      return event->accept();
    }
    if (allSelected_) {
      if (event->matches(QKeySequence::Copy)) {
        CopyWhole();
        return event->accept();
      }
      const bool erase = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
      const bool cut = event->matches(QKeySequence::Cut);
      const bool typing = !event->text().isEmpty() && event->text().front().isPrint() &&
                          !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
      if (cut) CopyWhole();
      if (erase || cut || typing) {
        Show(QString(), 0);
        if (typing) QLineEdit::keyPressEvent(event);
        return event->accept();
      }
    }
  }
  QLineEdit::keyPressEvent(event);
  KeepCursorInView();
}

void TEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
    if (!isReadOnly()) {
      deselect();
      Paste(ClipboardText(QClipboard::Selection));
    }
    return event->accept();
  }
  QLineEdit::mouseReleaseEvent(event);
  KeepCursorInView();
}

void TEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  // Paste, copy, cut, delete and select all act on the whole text.
  const auto rebind = [&](const char* name, auto action) {
    if (auto* item = menu->findChild<QAction*>(name)) {
      item->disconnect();
      connect(item, &QAction::triggered, this, action);
    }
  };
  rebind("edit-paste", [this] { PasteFromClipboard(); });
  rebind("select-all", [this] { SelectWhole(); });
  if (long_ && allSelected_) {
    rebind("edit-copy", [this] { CopyWhole(); });
    rebind("edit-cut", [this] { CopyWhole(); Show(QString(), 0); });
    rebind("edit-delete", [this] { Show(QString(), 0); });
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void TEdit::dropEvent(QDropEvent* event) {
  // Text dragged within the field is moved by the line edit itself.
  if (event->source() == this || !event->mimeData()->hasText() || isReadOnly()) return QLineEdit::dropEvent(event);
  deselect();
  allSelected_ = false;
  setCursorPosition(cursorPositionAt(event->position().toPoint()));
  Paste(event->mimeData()->text());
  event->acceptProposedAction();
  setFocus(Qt::MouseFocusReason);
}

TButton::TButton(QWidget* parent) : QPushButton(parent) {
  setAutoDefault(false);  // no default button: Enter elsewhere presses nothing
  setFocusPolicy(Qt::StrongFocus);
}

}  // namespace forms
