#include "platform/forms/qt/form.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QShowEvent>
#include <QTimer>

#include "platform/forms/qt/form_loader.h"
#include "platform/forms/qt/window_hints.h"

namespace forms {

namespace {

// When a window kept in place looks again whether the window manager moved
// or resized it after all (milliseconds after the change).
constexpr int kLookAgainMs[] = {300, 1000, 2500};
// A form is a window of its own to screen readers (the toolkit presents a
// plain top-level widget as a client area).
QAccessibleInterface* FormAccessible(const QString& /*className*/, QObject* object) {
  auto* form = dynamic_cast<TForm*>(object);
  return form != nullptr ? new QAccessibleWidget(form, QAccessible::Window) : nullptr;
}
}  // namespace

TForm::TForm() : QWidget(nullptr, Qt::Window) {
  static const bool installed = (QAccessible::installFactory(FormAccessible), true);
  (void)installed;
}

void TForm::Build(const detail::CheckedForm& checked) { BuildForm(*this, checked); }

void TForm::closeEvent(QCloseEvent* event) {
  event->ignore();
  Close();
}

void TForm::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) {
    placed_ = pos();
    TellWindowManagerWhatItAllows(*this);
    KeepEmptyTitleEmpty(*this);
  }
  QWidget::showEvent(event);
}

bool TForm::Immovable() const {
  return (windowFlags() & Qt::FramelessWindowHint) && minimumSize() == maximumSize();
}

// Undone after the event: the window manager has finished its own change by
// then. Looked at again a moment later, from the window manager's own record:
// under load one may apply a full screen after our undo (fluxbox).
void TForm::KeepPlace() {
  if (!Immovable() || !placed_ || !isVisible()) return;
  QTimer::singleShot(0, this, [this] { PutBack(); });
  for (const int ms : kLookAgainMs) QTimer::singleShot(ms, this, [this] { PutBack(); });
}

void TForm::PutBack() {
  constexpr auto kResized = Qt::WindowMaximized | Qt::WindowFullScreen;
  const bool inPlace = !(windowState() & kResized) && size() == minimumSize() && pos() == *placed_;
  if (!isVisible() || inPlace) return;  // nothing to ask the window manager
  if (windowState() & kResized) setWindowState(windowState() & ~kResized);
  LeaveResizedStates(*this);  // where the toolkit's record of the state is behind
  if (size() != minimumSize()) resize(minimumSize());
  if (pos() != *placed_) move(*placed_);
}

void TForm::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (placed_ && pos() != *placed_) KeepPlace();
}

void TForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (size() != minimumSize()) KeepPlace();
}

void TForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
    KeepPlace();
}

}  // namespace forms
