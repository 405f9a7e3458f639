#include "platform/forms/qt/window_policy.h"

#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/forms/qt/window_hints.h"

namespace forms {
namespace {

// How many times the same answer of the window manager is corrected: one
// that keeps giving it (a request it ignores, answered with the same
// geometry) is not asked forever. Any other answer is acted on again.
constexpr int kTriesPerAnswer = 3;

// The one timed look. A window manager may leave a correction unanswered,
// without any event (fluxbox, still placing a box, drops a move), and nothing
// else would look again: a correction is looked at once more after this long
// (too soon costs only one more request), within the tries above.
constexpr int kUnansweredMs = 500;

constexpr auto kResized = Qt::WindowMaximized | Qt::WindowFullScreen;

// Holds one window to the policy: looks at it once the events now pending
// are handled, whenever the window manager or the toolkit says it changed.
class Policy : public QObject {
 public:
  explicit Policy(QWidget& window) : QObject(&window), window_(window) {
    Live().push_back(this);
    WatchWindowManager([](WId id) {
      for (Policy* policy : Live())
        if (policy->window_.internalWinId() == id) policy->Changed();
    });
    window.installEventFilter(this);
    unanswered_.setSingleShot(true);
    unanswered_.setInterval(kUnansweredMs);
    connect(&unanswered_, &QTimer::timeout, this, &Policy::Changed);
  }
  ~Policy() override { std::erase(Live(), this); }
  Policy(const Policy&) = delete;
  Policy& operator=(const Policy&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &window_) return false;
    switch (event->type()) {
      case QEvent::Show:
        if (!event->spontaneous()) Shown();
        Changed();
        break;
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::WindowStateChange:
        Changed();
        break;
      default:
        break;
    }
    return false;
  }

  // As the window is shown, before it is mapped.
  virtual void Shown() = 0;
  // Puts right what the window manager made of the window against the policy.
  virtual void Check() = 0;

  // Whether the window manager's answer `record` is to be corrected (again).
  bool MayCorrect(const WindowRecord& record) {
    auto seen = std::find_if(tries_.begin(), tries_.end(), [&](const auto& t) { return t.first == record; });
    if (seen == tries_.end()) seen = tries_.insert(tries_.end(), {record, 0});
    if (++seen->second > kTriesPerAnswer) return false;
    unanswered_.start();
    return true;
  }
  // The window is as the policy wants it: every answer may be corrected again.
  void InPlace() { tries_.clear(); }

  QWidget& window_;

 private:
  static std::vector<Policy*>& Live() {
    static std::vector<Policy*> live;
    return live;
  }

  void Changed() {
    if (pending_) return;
    pending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          pending_ = false;
          if (window_.isVisible()) Check();
        },
        Qt::QueuedConnection);
  }

  bool pending_ = false;
  QTimer unanswered_;
  std::vector<std::pair<WindowRecord, int>> tries_;
};

class FormPolicy : public Policy {
 public:
  using Policy::Policy;

 private:
  void Shown() override {
    placed_ = window_.pos();
    placedClient_ = window_.geometry().topLeft();
    TellWindowManagerWhatItAllows(window_);
    KeepEmptyTitleEmpty(window_);
  }

  bool Immovable() const {
    return (window_.windowFlags() & Qt::FramelessWindowHint) && window_.minimumSize() == window_.maximumSize();
  }

  void Check() override {
    if (!Immovable() || !placed_) return;
    const WindowRecord record = ReadWindowRecord(window_);
    if (record.minimised) return;  // the user may minimise it
    const QSize size = window_.minimumSize();
    if (!record.resized && record.client.size() == size && record.client.topLeft() == placedClient_) return InPlace();
    if (!MayCorrect(record)) return;
    if (window_.windowState() & kResized) window_.setWindowState(window_.windowState() & ~kResized);
    LeaveResizedStates(window_);  // where the toolkit's record of the state is behind
    // The toolkit asks nothing where its own record is already right.
    if (window_.size() != size) {
      window_.resize(size);
    } else if (record.client.size() != size) {
      RequestSize(window_, size);
    }
    if (window_.pos() != *placed_) {
      window_.move(*placed_);
    } else if (record.client.topLeft() != placedClient_) {
      RequestPlace(window_, placedClient_);
    }
  }

  std::optional<QPoint> placed_;  // where it was shown, as the toolkit places it
  QPoint placedClient_;           // and its client area
};

class BoxPolicy : public Policy {
 public:
  BoxPolicy(QWidget& box, const QRect& screen) : Policy(box), screen_(screen) {}

 private:
  void Shown() override {
    userPlaced_ = false;
    // The toolkit rewrites the state as it maps the window: asked once it has.
    QMetaObject::invokeMethod(this, [this] { KeepOffTaskbar(window_); }, Qt::QueuedConnection);
  }

  void Check() override {
    const WindowRecord record = ReadWindowRecord(window_);
    // A window manager that takes the frame away for a moment (full screen)
    // may not announce it again when it puts it back: the last one stands.
    // A new frame is a new placing, centred again.
    if (!record.frame.isNull() && record.frame != frame_) {
      frame_ = record.frame;
      userPlaced_ = false;
    }
    const QSize size = window_.minimumSize();
    const bool stateWrong =
        record.resized || record.minimised || (window_.windowState() & (kResized | Qt::WindowMinimized)) != 0;
    const bool sizeWrong = size == window_.maximumSize() && record.client.size() != size;
    const QPoint wanted = Centred();
    const bool placeWrong =
        !frame_.isNull() && !userPlaced_ && (wanted - record.client.topLeft()).manhattanLength() > 1;
    if (!stateWrong && !sizeWrong && !placeWrong) return InPlace();
    if (!stateWrong && !sizeWrong && PointerButtonHeld()) {
      userPlaced_ = true;  // the user drags it
      return;
    }
    if (!MayCorrect(record)) return;
    if (stateWrong || sizeWrong) return ComeBack(record);  // centred once back
    // A window manager that put the frame where the client was asked to go
    // (openbox, back from full screen) is asked for the frame's place.
    const QPoint frameOffset(frame_.left(), frame_.top());
    if (record.client.topLeft() == wanted + frameOffset) {
      MoveFrameTo(window_, wanted - frameOffset, size);
    } else {
      MoveClientTo(window_, wanted, size);
    }
  }

  // A box can only be dismissed: minimised, maximised, full screen or resized, it comes straight back.
  void ComeBack(const WindowRecord& record) {
    userPlaced_ = false;
    window_.setWindowState(Qt::WindowNoState);
    LeaveResizedStates(window_);  // where the toolkit's record of the state is behind
    if (record.minimised) Unminimise(window_);
    const QSize size = window_.minimumSize();
    if (window_.size() != size) {
      window_.resize(size);
    } else if (record.client.size() != size) {
      RequestSize(window_, size);
    }
    window_.show();
    window_.raise();
    window_.activateWindow();
  }

  // Where the client goes for the frame around it to be centred on the screen.
  QPoint Centred() const {
    return screen_.center() -
           QPoint((frame_.left() + window_.minimumWidth() + frame_.right()) / 2,
                  (frame_.top() + window_.minimumHeight() + frame_.bottom()) / 2) +
           QPoint(frame_.left(), frame_.top());
  }

  QRect screen_;
  QMargins frame_;  // the frame last announced
  bool userPlaced_ = false;  // the user has dragged it since it was placed
};

}  // namespace

void HoldForm(QWidget& form) { new FormPolicy(form); }

void HoldBox(QWidget& box, QWidget* owner, const QRect& screen) {
  box.move(screen.center() - box.rect().center());
  // The box belongs to its owner as a system box does: always above it, no taskbar entry of its own, nothing to do but dismiss it.
  box.winId();
  if (owner != nullptr && owner->windowHandle() != nullptr)
    box.windowHandle()->setTransientParent(owner->windowHandle());
  TellWindowManagerItOnlyCloses(box);
  KeepEmptyTitleEmpty(box);
  new BoxPolicy(box, screen);
}

}  // namespace forms
