#include "platform/forms/qt/window_hints.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace forms {
namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr std::uint32_t kHintsFunctions = 1, kHintsDecorations = 2;
constexpr std::uint32_t kFunctionResize = 2, kFunctionMove = 4, kFunctionMinimize = 8, kFunctionMaximize = 16,
                        kFunctionClose = 32;
constexpr std::uint32_t kDecorationsAll = 1;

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

}  // namespace

void TellWindowManagerWhatItAllows(QWidget& window) {
  xcb_connection_t* connection = XConnection(window);
  if (connection == nullptr) return;
  const bool frameless = window.windowFlags() & Qt::FramelessWindowHint;
  const bool fixedSize = window.minimumSize() == window.maximumSize();

  std::uint32_t functions = kFunctionMinimize | kFunctionClose;
  if (!frameless) functions |= kFunctionMove;
  if (!fixedSize) functions |= kFunctionResize | kFunctionMaximize;
  const std::uint32_t hints[5] = {kHintsFunctions | kHintsDecorations, functions, frameless ? 0u : kDecorationsAll, 0, 0};

  const xcb_atom_t atom = Atom(connection, "_MOTIF_WM_HINTS");
  if (atom == XCB_ATOM_NONE) return;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), atom, atom, 32, 5,
                      hints);
  xcb_flush(connection);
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
