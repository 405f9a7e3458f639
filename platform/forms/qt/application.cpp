#include "platform/forms/qt/application.h"

#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <xcb/xcb.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <chrono>
#include <charconv>
#include <clocale>
#include <cstddef>
#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/forms/embedded.h"
#include "platform/forms/qt/classic_style.h"
#include "platform/forms/qt/desktop.h"
#include "platform/forms/qt/message_box.h"
#include "platform/runtime/text/charset.h"

namespace forms {

namespace {
QString ToQString(const runtime::Cp1250String& text) { return QString::fromStdString(runtime::Cp1250ToUtf8(text)); }

// The rows of an XPM picture: its quoted strings, in order. The picture's
// strings hold no quote or escape of their own.
std::vector<std::string> XpmRows(std::string_view xpm) {
  std::vector<std::string> rows;
  for (std::size_t open = xpm.find('"'); open != std::string_view::npos; open = xpm.find('"', open + 1)) {
    const std::size_t close = xpm.find('"', open + 1);
    if (close == std::string_view::npos) break;
    rows.emplace_back(xpm.substr(open + 1, close - open - 1));
    open = close;
  }
  return rows;
}

// Whether `rows` hold as many rows as their first one announces: the toolkit's
// array reader reads that many without looking at the array's end.
bool CompleteXpm(const std::vector<std::string>& rows) {
  if (rows.empty()) return false;
  // "width height colours characters-per-pixel", each a small positive number.
  std::size_t values[4] = {};
  const char* at = rows[0].data();
  const char* const end = rows[0].data() + rows[0].size();
  for (std::size_t& value : values) {
    while (at != end && *at == ' ') ++at;
    const auto [next, error] = std::from_chars(at, end, value);
    if (error != std::errc() || value == 0 || value > 4096) return false;
    at = next;
  }
  const auto [width, height, colours, charsPerPixel] = values;
  if (rows.size() - 1 < colours + height) return false;
  for (std::size_t y = 0; y < height; ++y)
    if (rows[1 + colours + y].size() < width * charsPerPixel) return false;
  return true;
}

// The embedded icon is an XPM picture, read as the array of its rows: the
// toolkit's image reader would look through every image plugin installed
// (and load some) even when told the format, which costs start-up time.
QIcon LoadIcon(const char* name) {
  const auto bytes = FindEmbedded(name);
  if (!bytes) return QIcon();
  const std::vector<std::string> rows = XpmRows(*bytes);
  if (!CompleteXpm(rows)) return QIcon();
  std::vector<const char*> array;
  for (const std::string& row : rows) array.push_back(row.c_str());
  return QIcon(QPixmap::fromImage(QImage(array.data())));
}
}  // namespace

namespace {
// Another X client may destroy one of our windows (a window manager gone
// wrong, "xdotool windowclose"). A box destroyed that way counts as dismissed;
// the main window destroyed that way ends the program, as closing it would.
class WindowsDestroyedOutside : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_DESTROY_NOTIFY) return false;
    const xcb_window_t window = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window;
    // Windows the toolkit destroys itself belong to widgets already gone or
    // already given a new window, so they match nothing here.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->internalWinId() != window || !widget->isVisible()) continue;
      if (Application != nullptr && widget == Application->MainForm()) {
        Application->Terminate();
      } else if (auto* box = qobject_cast<QDialog*>(widget)) {
        box->reject();
      } else {
        widget->hide();
      }
    }
    return false;
  }
};

// How long a box that did not fit waits before it is tried again.
constexpr std::chrono::milliseconds kOutOfMemoryRetry{250};

// The user's own scale factor, which the toolkit no longer applies, on the
// fonts the forms do not set themselves (the boxes').
void ScaleBoxFonts(double factor) {
  if (factor == 1) return;
  for (const char* className : {static_cast<const char*>(nullptr), "QMessageBox"}) {
    QFont font = QApplication::font(className);
    if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() * factor);
    if (font.pixelSize() > 0) font.setPixelSize(static_cast<int>(font.pixelSize() * factor + 0.5));
    QApplication::setFont(font, className);
  }
}

// One memory pool for every thread: the toolkit's own threads (the display
// connection's reader, the session bus) would otherwise each get a pool that
// reserves 64 MB of address space (which counts under ulimit -v) and keeps
// what that thread freed resident.
void ShareOneMemoryPool() {
#ifdef __GLIBC__
  mallopt(M_ARENA_MAX, 1);
#endif
}

// Settles density and window system with the desktop before the toolkit starts.
int& PrepareToolkit(int& argc) {
  ShareOneMemoryPool();
  PrepareDesktop();
  return argc;
}
}  // namespace

std::unique_ptr<Toolkit> StartToolkit(int& argc, char** argv) { return std::make_unique<ToolkitApplication>(argc, argv); }

QString TitleText() { return Application != nullptr ? ToQString(Application->Title()) : QString(); }

ToolkitApplication::ToolkitApplication(int& argc, char** argv)
    : QApplication(PrepareToolkit(argc), argv), icon_(LoadIcon("MAINICON")) {
  // The toolkit has given the C library the user's locale. Its numbers stay
  // C's: the program reads the user's decimal separator itself, and the
  // libraries reading numbers with the C library (the font configuration)
  // must never meet an odd decimal point: an empty one aborts glibc's strtod.
  std::setlocale(LC_NUMERIC, "C");
  setQuitOnLastWindowClosed(false);  // only closing the main form ends the program
  setApplicationDisplayName(QString());
#ifdef FORMS_DESKTOP_FILE_NAME
  setDesktopFileName(QStringLiteral(FORMS_DESKTOP_FILE_NAME));  // matches the launcher entry
#endif
  setWindowIcon(icon_);
  destroyedOutside_ = std::make_unique<WindowsDestroyedOutside>();
  installNativeEventFilter(destroyedOutside_.get());
  // The classic look the forms were designed in: bevelled buttons with a frame
  // on the default one, a dotted focus rectangle, sunken entry fields.
  setStyle(ClassicStyle());
  ScaleBoxFonts(UserScaleFactor());
  LoadToolkitTranslations();
  outOfMemoryLater_ = new QTimer(this);
  outOfMemoryLater_->setSingleShot(true);
  connect(outOfMemoryLater_, &QTimer::timeout, this, [this] { ShowOutOfMemory(); });
}

ToolkitApplication::~ToolkitApplication() = default;

void ToolkitApplication::MainFormAdopted(TForm& form) {
  // The main window stands in for the application on the taskbar: it carries
  // the application's title and icon (its own caption is never seen).
  form.setWindowTitle(TitleText());
  form.setWindowIcon(icon_);
}

void ToolkitApplication::RunLoop(TForm* mainForm) {
  if (mainForm != nullptr) mainForm->show();
  // An allocation that fails inside the window system's own handlers, outside
  // any event notify() covers, ends that work only: the loop goes on, and the
  // box says what happened.
  for (;;) {
    try {
      exec();
      break;
    } catch (const std::bad_alloc&) {
      if (Application->Terminated()) break;
      ShowOutOfMemoryLater();
    }
  }
}

void ToolkitApplication::Quit() { QCoreApplication::exit(0); }

void ToolkitApplication::ShowErrorBox(const runtime::Cp1250String& text) {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  ShowBox(ToQString(text), BoxIcon::Stop);
}

void ToolkitApplication::ShowOutOfMemory() {
  if (Application == nullptr || Application->Terminated() || showingOutOfMemory_) return;  // the box already says it
  showingOutOfMemory_ = true;
  try {
    Application->ShowException(runtime::Exception("Out of memory"));
  } catch (const std::bad_alloc&) {
    showingOutOfMemory_ = false;
    ShowOutOfMemoryAfter(kOutOfMemoryRetry);
    return;
  } catch (...) {
    showingOutOfMemory_ = false;
    throw;
  }
  showingOutOfMemory_ = false;
}

void ToolkitApplication::ShowOutOfMemoryLater() noexcept { ShowOutOfMemoryAfter(std::chrono::milliseconds(0)); }

void ToolkitApplication::ShowOutOfMemoryAfter(std::chrono::milliseconds delay) noexcept {
  if (Application == nullptr || Application->Terminated() || outOfMemoryLater_->isActive()) return;
  try {
    outOfMemoryLater_->start(delay);
  } catch (const std::bad_alloc&) {
    // Not even a timer: the one word that needs no memory.
    std::fputs("Out of memory.\n", stderr);
  }
}

bool ToolkitApplication::notify(QObject* receiver, QEvent* e) {
  try {
    return QApplication::notify(receiver, e);
  } catch (const std::bad_alloc&) {
    ShowOutOfMemory();
  }
  return false;
}

bool ToolkitApplication::event(QEvent* e) {
  if (e->type() == QEvent::LocaleChange && Application != nullptr) Application->ReadSettings();
  return QApplication::event(e);
}

}  // namespace forms
