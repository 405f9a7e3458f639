#include "platform/forms/qt/window_hints.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace forms {
namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr std::uint32_t kHintsFunctions = 1, kHintsDecorations = 2;
constexpr std::uint32_t kFunctionResize = 2, kFunctionMove = 4, kFunctionMinimize = 8, kFunctionMaximize = 16,
                        kFunctionClose = 32;
constexpr std::uint32_t kDecorationsAll = 1, kDecorationsBorder = 2, kDecorationsTitle = 8, kDecorationsMenu = 16;

// The X connection, or null where the window system is not X11.
xcb_connection_t* XConnection(const QWidget& window) {
  if (QGuiApplication::platformName() != "xcb" || !window.isWindow()) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

void WriteMotifHints(xcb_connection_t* connection, const QWidget& window, const std::uint32_t (&hints)[5]) {
  const xcb_atom_t atom = Atom(connection, "_MOTIF_WM_HINTS");
  if (atom == XCB_ATOM_NONE) return;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), atom, atom, 32, 5,
                      hints);
  xcb_flush(connection);
}

// A request to the window manager, as EWMH has clients send them.
void SendToRoot(xcb_connection_t* connection, const xcb_client_message_event_t& message) {
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
}

// EWMH _NET_WM_STATE actions.
constexpr std::uint32_t kStateRemove = 0, kStateAdd = 1;

// Asks the window manager to add or remove one state of `window`, as an application (source 1).
void RequestState(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t stateProperty, std::uint32_t action,
                  xcb_atom_t state) {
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
  const std::uint32_t hints[5] = {kHintsFunctions | kHintsDecorations, kFunctionMove | kFunctionClose,
                                  kDecorationsBorder | kDecorationsTitle | kDecorationsMenu, 0, 0};
  WriteMotifHints(connection, box, hints);
}

void KeepOffTaskbar(QWidget& window) {
  xcb_connection_t* connection = XConnection(window);
  if (connection == nullptr) return;
  const xcb_atom_t state = Atom(connection, "_NET_WM_STATE"), skip = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
  if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  // Not yet managed, the window manager reads the property instead.
  xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &skip);
  RequestState(connection, id, state, kStateAdd, skip);
}

QMargins FrameExtents(QWidget& window) {
  xcb_connection_t* connection = XConnection(window);
  const QRect frame = window.frameGeometry(), client = window.geometry();
  if (connection == nullptr)
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
  const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, static_cast<xcb_window_t>(window.winId()), extents, XCB_ATOM_CARDINAL, 0, 4),
      nullptr);
  QMargins margins;
  if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    margins = QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]), static_cast<int>(v[3]));
  }
  std::free(reply);
  return margins;
}

namespace {

// EWMH window gravities: static (x and y are the client's own top-left) and
// north-west (x and y are the frame's top-left).
constexpr std::uint32_t kStaticGravity = 10, kNorthWestGravity = 1;

// Sends _NET_MOVERESIZE_WINDOW for x and y in `gravity`; false where the
// window system has no such request.
bool RequestMove(QWidget& window, QPoint topLeft, std::uint32_t gravity) {
  xcb_connection_t* connection = XConnection(window);
  const xcb_atom_t moveResize =
      connection != nullptr ? Atom(connection, "_NET_MOVERESIZE_WINDOW") : xcb_atom_t{XCB_ATOM_NONE};
  if (moveResize == XCB_ATOM_NONE) return false;
  // x and y given (bits 8, 9), sent by an application (1 in bits 12-15).
  constexpr std::uint32_t kXGiven = 1u << 8, kYGiven = 1u << 9, kFromApplication = 1u << 12;
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = static_cast<xcb_window_t>(window.winId());
  message.type = moveResize;
  message.data.data32[0] = gravity | kXGiven | kYGiven | kFromApplication;
  message.data.data32[1] = static_cast<std::uint32_t>(topLeft.x());
  message.data.data32[2] = static_cast<std::uint32_t>(topLeft.y());
  SendToRoot(connection, message);
  return true;
}

}  // namespace

void MoveClientTo(QWidget& window, QPoint topLeft) {
  if (!RequestMove(window, topLeft, kStaticGravity)) window.windowHandle()->setPosition(topLeft);
}

void MoveFrameTo(QWidget& window, QPoint topLeft) {
  if (!RequestMove(window, topLeft, kNorthWestGravity)) window.move(topLeft);
}

void LeaveResizedStates(QWidget& window) {
  xcb_connection_t* connection = XConnection(window);
  if (connection == nullptr) return;
  const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
  if (state == XCB_ATOM_NONE) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(connection, xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 32), nullptr);
  if (reply == nullptr) return;
  const bool atoms = reply->format == 32;
  const auto* held = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
  const std::size_t count = atoms ? static_cast<std::size_t>(xcb_get_property_value_length(reply)) / 4 : 0;
  for (const char* name : {"_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}) {
    const xcb_atom_t resized = Atom(connection, name);
    if (resized != XCB_ATOM_NONE && std::find(held, held + count, resized) != held + count)
      RequestState(connection, id, state, kStateRemove, resized);
  }
  std::free(reply);
}

void TellWindowManagerWhatItAllows(QWidget& window) {
  xcb_connection_t* connection = XConnection(window);
  if (connection == nullptr) return;
  const bool frameless = window.windowFlags() & Qt::FramelessWindowHint;
  const bool fixedSize = window.minimumSize() == window.maximumSize();

  std::uint32_t functions = kFunctionMinimize | kFunctionClose;
  if (!frameless) functions |= kFunctionMove;
  if (!fixedSize) functions |= kFunctionResize | kFunctionMaximize;
  const std::uint32_t hints[5] = {kHintsFunctions | kHintsDecorations, functions, frameless ? 0u : kDecorationsAll, 0, 0};
  WriteMotifHints(connection, window, hints);
}

void KeepEmptyTitleEmpty(QWidget& window) {
  xcb_connection_t* connection = XConnection(window);
  if (connection == nullptr || !window.windowTitle().isEmpty()) return;
  const xcb_atom_t name = Atom(connection, "_NET_WM_NAME"), utf8 = Atom(connection, "UTF8_STRING");
  if (name == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, name, utf8, 8, 0, "");
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, "");
  xcb_flush(connection);
}

}  // namespace forms
