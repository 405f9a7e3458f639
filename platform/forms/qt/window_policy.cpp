#include "platform/forms/qt/window_policy.h"

#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include "platform/forms/qt/window_hints.h"

namespace forms {
namespace {

// How many times the same answer of the window manager is corrected: one
// that keeps giving it (a request it ignores, answered with the same
// geometry) is not asked forever. Any other answer is acted on at once.
constexpr int kTriesPerAnswer = 3;

// The one delay. A correction is given this long to be answered before the
// same answer is corrected again (a window manager echoes a request with the
// same geometry while it is still busy with its own change: fluxbox, back from
// full screen), and it is looked at once more after it, as a window manager
// may leave a correction unanswered without any event (openbox, asked to move
// a box back from full screen, can take the client's place for its frame's).
constexpr std::chrono::milliseconds kAnswerTime{500};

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

  // Which correction of the window manager's answer `record` is due now: 1
  // for the first, 2 and on for the same answer again, 0 for none (given up,
  // or the last one's answer may still come: looked at again then).
  int Try(const WindowRecord& record) {
    auto seen = std::find_if(tries_.begin(), tries_.end(), [&](const Tried& t) { return t.record == record; });
    if (seen == tries_.end()) seen = tries_.insert(tries_.end(), {record, 0, {}});
    if (seen->count >= kTriesPerAnswer) return 0;
    const auto now = std::chrono::steady_clock::now();
    if (seen->count > 0 && now < seen->at + kAnswerTime) {
      LookAgainIn(std::chrono::ceil<std::chrono::milliseconds>(seen->at + kAnswerTime - now));
      return 0;
    }
    seen->at = now;
    LookAgainIn(kAnswerTime);
    return ++seen->count;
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

  void LookAgainIn(std::chrono::milliseconds delay) {
    if (!unanswered_.isActive() || std::chrono::milliseconds(unanswered_.remainingTime()) > delay) unanswered_.start(delay);
  }

  struct Tried {
    WindowRecord record;
    int count;
    std::chrono::steady_clock::time_point at;  // of the last correction
  };
  bool pending_ = false;
  QTimer unanswered_;
  std::vector<Tried> tries_;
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
    if (Try(record) == 0) return;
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
    // A new frame is a new placing, centred again. Without one (none yet, or
    // taken away for a full screen) the window manager is still placing it.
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
        !record.frame.isNull() && !userPlaced_ && (wanted - record.client.topLeft()).manhattanLength() > 1;
    if (!stateWrong && !sizeWrong && !placeWrong) return InPlace();
    if (!stateWrong && !sizeWrong && PointerButtonHeld()) {
      userPlaced_ = true;  // the user drags it
      return;
    }
    const int attempt = Try(record);
    if (attempt == 0) return;
    if (stateWrong || sizeWrong) return ComeBack(record);  // centred once back
    // A request that left the client where it was is asked again for the frame.
    if (attempt == 1) {
      MoveClientTo(window_, wanted, size);
    } else {
      MoveFrameTo(window_, wanted - QPoint(frame_.left(), frame_.top()), size);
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
