/*
 * Replaces a window's Motif hints over Qt's own xcb connection, deriving the allowed functions
 * from its frame flag and size limits; without X11 or a connection it does nothing.
 */
#include "platform/forms/window_hints.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

namespace forms {
namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr std::uint32_t kHintsFunctions = 1, kHintsDecorations = 2;
constexpr std::uint32_t kFunctionResize = 2, kFunctionMove = 4, kFunctionMinimize = 8, kFunctionMaximize = 16,
                        kFunctionClose = 32;
constexpr std::uint32_t kDecorationsAll = 1;

}  // namespace

void TellWindowManagerWhatItAllows(QWidget& window) {
  if (QGuiApplication::platformName() != "xcb" || !window.isWindow()) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) return;
  const bool frameless = window.windowFlags() & Qt::FramelessWindowHint;
  const bool fixedSize = window.minimumSize() == window.maximumSize();

  // A framed fixed-size window gets 8 + 32 + 4 = 44; a framed resizable one adds 2 + 16, giving
  // 62.
  std::uint32_t functions = kFunctionMinimize | kFunctionClose;
  if (!frameless) functions |= kFunctionMove;
  if (!fixedSize) functions |= kFunctionResize | kFunctionMaximize;
  // The first element marks only functions and decorations as set, so the two trailing zeros are
  // ignored.
  const std::uint32_t hints[5] = {kHintsFunctions | kHintsDecorations, functions, frameless ? 0 : kDecorationsAll, 0, 0};

  static constexpr char kName[] = "_MOTIF_WM_HINTS";
  // The 0 has the server create the atom if it does not exist yet; the name is sent without its
  // terminator.
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
  if (atom == nullptr) return;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), atom->atom,
                      atom->atom, 32, 5, hints);
  // Requests wait in xcb's buffer until flushed.
  xcb_flush(connection);
  std::free(atom);
}

}  // namespace forms
