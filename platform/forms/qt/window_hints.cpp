/*
 * Turns wishes about a top-level widget's hints, state, size and place into raw xcb requests, and
 * falls back on Qt's own calls, or does nothing, where no X connection is found. A public function
 * first fetches the connection, then resolves property names through the shared atom cache, and
 * then writes a property, configures the window or sends a message to the root window. Sending
 * does not wait for the window manager to comply: its reaction comes back as X events through the
 * native event filter, whose callback lets the policy read a fresh WindowRecord and ask again. The
 * atom cache and the watched application are unguarded statics, so all of this belongs on the GUI
 * thread, as widgets do.
 */
#include "platform/forms/qt/window_hints.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace forms {
namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr std::uint32_t kHintsFunctions = 1, kHintsDecorations = 2;
constexpr std::uint32_t kFunctionResize = 2, kFunctionMove = 4, kFunctionMinimize = 8, kFunctionMaximize = 16,
                        kFunctionClose = 32;
constexpr std::uint32_t kDecorationsAll = 1, kDecorationsBorder = 2, kDecorationsTitle = 8, kDecorationsMenu = 16;

// The X connection, or null where the window system is not X11.
xcb_connection_t* XConnection() {
  // The platform name is checked first because a Qt program on X11 can still run on another
  // platform plugin, which has no connection to offer.
  if (qGuiApp == nullptr || QGuiApplication::platformName() != "xcb") return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}
// A child widget gets null too, so callers take their non-X11 path for it instead of addressing
// the window manager about a window it does not manage.
xcb_connection_t* XConnection(const QWidget& window) { return window.isWindow() ? XConnection() : nullptr; }

// Interned once per connection: the policy reads the same few on every event.
xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name) {
  // Atom values hold only for the server that gave them, so a different connection empties the
  // cache before any lookup.
  static xcb_connection_t* cachedFor = nullptr;
  static std::map<std::string, xcb_atom_t, std::less<>> cache;
  if (cachedFor != connection) {
    cache.clear();
    cachedFor = connection;
  }
  // The transparent std::less<> lets find() take the string_view directly, so a hit builds no
  // std::string.
  if (const auto known = cache.find(name); known != cache.end()) return known->second;
  // The 0 asks the server to create a missing atom, so XCB_ATOM_NONE here means that the request
  // failed, not that the name is unknown. The call blocks for one round trip.
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  // A failure is not cached, so the next call for the same name asks the server again.
  if (atom != XCB_ATOM_NONE) cache.emplace(std::string(name), atom);
  return atom;
}

// Takes the root of the first screen in the connection's setup, without looking at which screen a
// window is on.
xcb_window_t Root(xcb_connection_t* connection) {
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// The window's _NET_WM_STATE as the window manager records it.
std::vector<xcb_atom_t> HeldStates(xcb_connection_t* connection, xcb_window_t id) {
  // An empty result can mean no states, no property or a failed request; callers treat these
  // alike, as no state held.
  const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
  std::vector<xcb_atom_t> held;
  if (state == XCB_ATOM_NONE) return held;
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(connection, xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 32), nullptr);
  if (reply == nullptr) return held;
  // A property that is not set comes back with format 0, which leaves the list empty.
  if (reply->format == 32) {
    // The length is in bytes and an atom takes four: 12 bytes make 3 atoms. They are copied out
    // because the reply that holds them is freed below.
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    held.assign(atoms, atoms + xcb_get_property_value_length(reply) / 4);
  }
  std::free(reply);
  return held;
}

// Works on a list already read by HeldStates, so testing several names costs one property read. A
// failed atom counts as not held.
bool Holds(const std::vector<xcb_atom_t>& held, xcb_connection_t* connection, std::string_view name) {
  const xcb_atom_t atom = Atom(connection, name);
  return atom != XCB_ATOM_NONE && std::find(held.begin(), held.end(), atom) != held.end();
}

// The reference to an array of exactly five keeps the caller's data in step with the element count
// of 5 passed to the server.
void WriteMotifHints(xcb_connection_t* connection, const QWidget& window, const std::uint32_t (&hints)[5]) {
  const xcb_atom_t atom = Atom(connection, "_MOTIF_WM_HINTS");
  if (atom == XCB_ATOM_NONE) return;
  // The property's type is the same atom as its name. winId() creates the native window if there
  // is none yet.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), atom, atom, 32, 5,
                      hints);
  xcb_flush(connection);
}

// A request to the window manager, as EWMH has clients send them.
void SendToRoot(xcb_connection_t* connection, const xcb_client_message_event_t& message) {
  // The window manager is the client that selects substructure redirection on the root, so this
  // mask is what brings the message to it; the window named inside the message is only its
  // subject.
  xcb_send_event(connection, 0, Root(connection),
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  // xcb buffers requests, so without the flush the message could wait until something else is
  // sent.
  xcb_flush(connection);
}

// Shared by LeaveResizedStates and ReadWindowRecord, so what is reported as resized is also what
// is asked to be undone. Maximising has one state per axis.
constexpr std::string_view kResizedStates[] = {"_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_VERT",
                                               "_NET_WM_STATE_MAXIMIZED_HORZ"};

// EWMH _NET_WM_STATE actions.
constexpr std::uint32_t kStateRemove = 0, kStateAdd = 1;

// Asks the window manager to add or remove one state of `window`, as an application (source 1).
void RequestState(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t stateProperty, std::uint32_t action,
                  xcb_atom_t state) {
  // Zero-initialised, so data32[2], the place for a second state, stays 0 and the message concerns
  // one state only.
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = stateProperty;
  message.data.data32[0] = action;
  message.data.data32[1] = state;
  message.data.data32[3] = 1;
  SendToRoot(connection, message);
}

}  // namespace

void TellWindowManagerItOnlyCloses(QWidget& box) {
  xcb_connection_t* connection = XConnection(box);
  if (connection == nullptr) return;
  // Functions come to 4 | 32 = 36 and decorations to 2 | 8 | 16 = 26. The first field marks both
  // as given; a field without its flag is ignored by the window manager.
  const std::uint32_t hints[5] = {kHintsFunctions | kHintsDecorations, kFunctionMove | kFunctionClose,
                                  kDecorationsBorder | kDecorationsTitle | kDecorationsMenu, 0, 0};
  WriteMotifHints(connection, box, hints);
}

void KeepOffTaskbar(QWidget& window) {
  xcb_connection_t* connection = XConnection(window);
  if (connection == nullptr) return;
  // Both atoms are needed: one names the property, the other is the value put in it.
  const xcb_atom_t state = Atom(connection, "_NET_WM_STATE"), skip = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
  if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  // Not yet managed, the window manager reads the property instead.
  xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &skip);
  // The same state goes out twice, since a window manager already managing the window goes by
  // messages and not by a client's own change to the property.
  RequestState(connection, id, state, kStateAdd, skip);
}

QMargins FrameExtents(QWidget& window) {
  xcb_connection_t* connection = XConnection(window);
  // Used only without a connection. A frame starting at (100, 100) around a client at (104, 124)
  // gives left 4 and top 24.
  const QRect frame = window.frameGeometry(), client = window.geometry();
  if (connection == nullptr)
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
  const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
  // Asks for four 32-bit values, so a complete answer is 16 bytes; any other length or format
  // leaves the margins null, which BoxPolicy reads as not framed yet.
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, static_cast<xcb_window_t>(window.winId()), extents, XCB_ATOM_CARDINAL, 0, 4),
      nullptr);
  QMargins margins;
  if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    // The property is ordered left, right, top, bottom, but QMargins takes left, top, right,
    // bottom, hence v[2] before v[1]: 4, 5, 24, 6 becomes QMargins(4, 24, 5, 6).
    margins = QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]), static_cast<int>(v[3]));
  }
  std::free(reply);
  return margins;
}

namespace {

// EWMH window gravities: static (x and y are the client's own top-left) and
// north-west (x and y are the frame's top-left).
constexpr std::uint32_t kStaticGravity = 10, kNorthWestGravity = 1;

// Sends _NET_MOVERESIZE_WINDOW for x and y in `gravity`, and the size where
// it is valid; false where the window system has no such request.
bool RequestMove(QWidget& window, QPoint topLeft, QSize size, std::uint32_t gravity) {
  xcb_connection_t* connection = XConnection(window);
  const xcb_atom_t moveResize =
      connection != nullptr ? Atom(connection, "_NET_MOVERESIZE_WINDOW") : xcb_atom_t{XCB_ATOM_NONE};
  // False tells MoveClientTo and MoveFrameTo to move the window through Qt instead.
  if (moveResize == XCB_ATOM_NONE) return false;
  // x, y, width and height given (bits 8-11), sent by an application (1 in bits 12-15).
  constexpr std::uint32_t kXGiven = 1u << 8, kYGiven = 1u << 9, kSizeGiven = 3u << 10, kFromApplication = 1u << 12;
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = static_cast<xcb_window_t>(window.winId());
  message.type = moveResize;
  // With static gravity this is 10 | 0x100 | 0x200 | 0x1000 = 0x130a, and 0x1f0a once the size
  // bits are added below.
  message.data.data32[0] = gravity | kXGiven | kYGiven | kFromApplication;
  // The cast keeps the bits of a negative coordinate, as on a screen left of the origin: -5
  // travels as 0xfffffffb and is read back as signed.
  message.data.data32[1] = static_cast<std::uint32_t>(topLeft.x());
  message.data.data32[2] = static_cast<std::uint32_t>(topLeft.y());
  // A default QSize is -1 by -1 and so not valid; the size bits then stay clear and the manager is
  // to ignore data32[3] and [4].
  if (size.isValid()) {
    message.data.data32[0] |= kSizeGiven;
    message.data.data32[3] = static_cast<std::uint32_t>(size.width());
    message.data.data32[4] = static_cast<std::uint32_t>(size.height());
  }
  SendToRoot(connection, message);
  // True means the request was sent, not that the window has moved.
  return true;
}

}  // namespace

// The fallback goes through QWindow because its position is the client area's, while
// QWidget::move() places the frame. It needs an existing windowHandle() and leaves the size alone.
void MoveClientTo(QWidget& window, QPoint topLeft, QSize size) {
  if (!RequestMove(window, topLeft, size, kStaticGravity)) window.windowHandle()->setPosition(topLeft);
}

// QWidget::move() counts from the frame's corner, which matches north-west gravity. The fallback
// leaves the size alone.
void MoveFrameTo(QWidget& window, QPoint topLeft, QSize size) {
  if (!RequestMove(window, topLeft, size, kNorthWestGravity)) window.move(topLeft);
}

void LeaveResizedStates(QWidget& window) {
  xcb_connection_t* connection = XConnection(window);
  if (connection == nullptr) return;
  const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
  if (state == XCB_ATOM_NONE) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  // Read once before any request, so the loop works from one list. A window maximised both ways
  // gets two messages, one per axis.
  const std::vector<xcb_atom_t> held = HeldStates(connection, id);
  for (const std::string_view name : kResizedStates)
    if (Holds(held, connection, name)) RequestState(connection, id, state, kStateRemove, Atom(connection, name));
}

void TellWindowManagerWhatItAllows(QWidget& window) {
  xcb_connection_t* connection = XConnection(window);
  if (connection == nullptr) return;
  const bool frameless = window.windowFlags() & Qt::FramelessWindowHint;
  // Equal minimum and maximum sizes are how a widget is recognised as fixed in size.
  const bool fixedSize = window.minimumSize() == window.maximumSize();

  // An ordinary window ends at 8 | 32 | 4 | 2 | 16 = 62, a frameless fixed-size one at 8 | 32 =
  // 40.
  std::uint32_t functions = kFunctionMinimize | kFunctionClose;
  if (!frameless) functions |= kFunctionMove;
  if (!fixedSize) functions |= kFunctionResize | kFunctionMaximize;
  // The decorations flag is set even for a frameless window: 0 then says no decorations, where a
  // missing flag would leave the choice to the window manager.
  const std::uint32_t hints[5] = {kHintsFunctions | kHintsDecorations, functions, frameless ? 0u : kDecorationsAll, 0, 0};
  WriteMotifHints(connection, window, hints);
}

void KeepEmptyTitleEmpty(QWidget& window) {
  xcb_connection_t* connection = XConnection(window);
  if (connection == nullptr || !window.windowTitle().isEmpty()) return;
  const xcb_atom_t name = Atom(connection, "_NET_WM_NAME"), utf8 = Atom(connection, "UTF8_STRING");
  if (name == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  // Replacing with zero elements leaves the property present but empty, instead of deleting it.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, name, utf8, 8, 0, "");
  // The older WM_NAME is emptied as well, since a window manager may fall back on it when it finds
  // no EWMH name.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, "");
  xcb_flush(connection);
}

void Unminimise(QWidget& window) {
  xcb_connection_t* connection = XConnection(window);
  if (connection == nullptr) {
    // Clears only the minimised bit, so a maximised window comes back maximised.
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    return;
  }
  const auto id = static_cast<xcb_window_t>(window.winId());
  xcb_map_window(connection, id);
  xcb_flush(connection);
  // A window manager that records the state without acting on it is asked to drop it.
  const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
  if (state != XCB_ATOM_NONE && Holds(HeldStates(connection, id), connection, "_NET_WM_STATE_HIDDEN"))
    RequestState(connection, id, state, kStateRemove, Atom(connection, "_NET_WM_STATE_HIDDEN"));
}

void RequestSize(QWidget& window, QSize size) {
  xcb_connection_t* connection = XConnection(window);
  if (connection == nullptr) return window.resize(size);
  // Configure values must follow the order of their mask bits, here width before height.
  const std::uint32_t values[] = {static_cast<std::uint32_t>(size.width()), static_cast<std::uint32_t>(size.height())};
  xcb_configure_window(connection, static_cast<xcb_window_t>(window.winId()),
                       XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
  xcb_flush(connection);
}

// Configures the window directly, past Qt's comparison with its own record. Unlike MoveClientTo it
// names no gravity, so the window's own gravity hint decides what the point means.
void RequestPlace(QWidget& window, QPoint topLeft) {
  xcb_connection_t* connection = XConnection(window);
  if (connection == nullptr) return window.move(topLeft);
  const std::uint32_t values[] = {static_cast<std::uint32_t>(topLeft.x()), static_cast<std::uint32_t>(topLeft.y())};
  xcb_configure_window(connection, static_cast<xcb_window_t>(window.winId()), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                       values);
  xcb_flush(connection);
}

WindowRecord ReadWindowRecord(QWidget& window) {
  // internalWinId() is 0 while no native window exists; there is then nothing on the server to
  // read, and Qt's state and geometry are used.
  xcb_connection_t* connection = window.internalWinId() != 0 ? XConnection(window) : nullptr;
  if (connection == nullptr) {
    const Qt::WindowStates state = window.windowState();
    return {(state & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0, (state & Qt::WindowMinimized) != 0,
            window.geometry(), FrameExtents(window)};
  }
  const auto id = static_cast<xcb_window_t>(window.internalWinId());
  WindowRecord record;
  // One read of the states serves both the resized and the minimised test.
  const std::vector<xcb_atom_t> held = HeldStates(connection, id);
  // One held state is enough, so a window maximised along a single axis already counts as resized.
  record.resized = std::any_of(std::begin(kResizedStates), std::end(kResizedStates),
                               [&](std::string_view name) { return Holds(held, connection, name); });
  record.minimised = Holds(held, connection, "_NET_WM_STATE_HIDDEN");
  // ICCCM's WM_STATE: 3 is iconic.
  if (const xcb_atom_t wmState = Atom(connection, "WM_STATE"); wmState != XCB_ATOM_NONE) {
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, id, wmState, wmState, 0, 2), nullptr);
    // The length is checked before the first value is read. Either sign suffices: the hidden state
    // above or an iconic WM_STATE.
    if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
      record.minimised = record.minimised || *static_cast<const std::uint32_t*>(xcb_get_property_value(reply)) == 3;
    std::free(reply);
  }
  // Only the size is taken from this reply: its x and y are relative to the parent, which is often
  // the manager's frame window.
  xcb_get_geometry_reply_t* size = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
  // Translating the client's own (0, 0) to the root gives its place on the screen, however deeply
  // the manager has nested it.
  xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(
      connection, xcb_translate_coordinates(connection, id, Root(connection), 0, 0), nullptr);
  // Size and place are used together or not at all; if either reply is missing, Qt's geometry
  // stands in for both.
  record.client = size != nullptr && place != nullptr ? QRect(place->dst_x, place->dst_y, size->width, size->height)
                                                      : window.geometry();
  std::free(size);
  std::free(place);
  record.frame = FrameExtents(window);
  return record;
}

bool PointerButtonHeld() {
  xcb_connection_t* connection = XConnection();
  if (connection == nullptr) return QGuiApplication::mouseButtons() != Qt::NoButton;
  // Asks the server because a drag by the title bar belongs to the window manager, and Qt may
  // never see that press.
  xcb_query_pointer_reply_t* reply =
      xcb_query_pointer_reply(connection, xcb_query_pointer(connection, Root(connection)), nullptr);
  // The reply's mask also carries modifier keys such as Shift, which must not count as a held
  // button.
  constexpr std::uint16_t kButtons = XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 | XCB_KEY_BUT_MASK_BUTTON_3 |
                                     XCB_KEY_BUT_MASK_BUTTON_4 | XCB_KEY_BUT_MASK_BUTTON_5;
  // A missing reply counts as no button held.
  const bool held = reply != nullptr && (reply->mask & kButtons) != 0;
  std::free(reply);
  return held;
}

namespace {

// The X events by which a window manager acts on a window, read before the
// toolkit handles them (and whatever it makes of them). Lives as long as the application.
class WindowManagerEvents : public QObject, public QAbstractNativeEventFilter {
 public:
  // Being a child of the application, the filter is deleted with it; nothing else owns it.
  WindowManagerEvents(std::function<void(WId)> changed, QObject* application)
      : QObject(application), changed_(std::move(changed)) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override {
    // Other platforms pass native events of other types through the same hook, and the casts below
    // hold only for xcb events.
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client. Masking it lets a synthetic configure
    // notify, 0x80 | 22 = 150, match as 22.
    switch (event->response_type & 0x7f) {
      case XCB_CONFIGURE_NOTIFY:
        // Ids are passed on unfiltered, including windows nobody holds to a policy; the callback
        // has to pick out its own.
        changed_(reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window);
        break;
      case XCB_MAP_NOTIFY:
        changed_(reinterpret_cast<const xcb_map_notify_event_t*>(event)->window);
        break;
      case XCB_UNMAP_NOTIFY:
        changed_(reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window);
        break;
      case XCB_PROPERTY_NOTIFY: {
        const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        // Fetched anew for each event, since the atoms compared below must come from the current
        // connection.
        xcb_connection_t* connection = XConnection();
        if (connection == nullptr) break;
        for (const std::string_view name : {"_NET_WM_STATE", "WM_STATE", "_NET_FRAME_EXTENTS"})
          if (property->atom == Atom(connection, name)) changed_(property->window);
        break;
      }
      default:
        break;
    }
    return false;  // the toolkit handles each as ever
  }

 private:
  // Runs inside event delivery, before Qt has handled the event, so it should only take note;
  // Policy::Changed queues its check for later.
  std::function<void(WId)> changed_;
};

}  // namespace

void WatchWindowManager(std::function<void(WId)> changed) {
  // A QPointer turns null when its application is destroyed, so a later application gets a filter
  // of its own.
  static QPointer<QCoreApplication> watched;
  // A repeated call drops its `changed`: the first callback serves the whole application, which is
  // why the policy's callback walks its list of live policies and captures no single one.
  if (XConnection() == nullptr || watched == QCoreApplication::instance()) return;
  watched = QCoreApplication::instance();
  // Installing a filter does not pass ownership, so the application is given as parent as well.
  watched->installNativeEventFilter(new WindowManagerEvents(std::move(changed), watched));
}

}  // namespace forms
