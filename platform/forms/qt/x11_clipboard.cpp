#include "platform/forms/qt/x11_clipboard.h"

#include <QGuiApplication>

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

#include "platform/forms/qt/address_room.h"

namespace forms {
namespace {

// How long the clipboard's owner may take over each answer, as the toolkit allows.
constexpr auto kOwnerPatience = std::chrono::seconds(5);
// The most of a property asked for at once: the largest reply the X library
// has to allocate.
constexpr std::uint32_t kPieceBytes = 64 * 1024;

template <typename T>
using Owned = std::unique_ptr<T, decltype(&std::free)>;
template <typename T>
Owned<T> Own(T* pointer) {
  return Owned<T>(pointer, &std::free);
}

// Makes `bytes` able to take `size` bytes, when there is room besides for the
// text made of them and for the toolkit.
void MakeRoom(QByteArray& bytes, qsizetype size) {
  if (size <= bytes.capacity()) return;
  const qsizetype grown = std::max(size, bytes.capacity() + bytes.capacity() / 2);
  if (!AddressRoom(3 * static_cast<std::size_t>(grown) + kToolkitHeadroom)) throw std::bad_alloc();
  bytes.reserve(grown);
}

// One paste's reading of a selection, on a connection of its own with a
// window of its own to receive the text.
class SelectionReader {
 public:
  SelectionReader() : owned_(xcb_connect(nullptr, &screen_), &xcb_disconnect), connection_(owned_.get()) {
    Check();
    constexpr std::array<std::string_view, kAtoms> names{"CLIPBOARD", "TARGETS", "UTF8_STRING", "TEXT", "INCR",
                                                         "KOULE_PASTE"};
    std::array<xcb_intern_atom_cookie_t, kAtoms> cookies{};
    for (std::size_t i = 0; i < names.size(); ++i) {
      cookies[i] = xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(names[i].size()), names[i].data());
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
      const auto reply = Own(xcb_intern_atom_reply(connection_, cookies[i], nullptr));
      if (!reply) throw std::bad_alloc();
      atoms_[i] = reply->atom;
    }
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screen_ && screen.rem > 1; ++i) xcb_screen_next(&screen);
    window_ = xcb_generate_id(connection_);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
  }
  // The selection's text, taken as the toolkit takes it: UTF-8, else Latin-1
  // (STRING, TEXT); empty when the owner offers none or does not answer.
  QString Text(bool primary) {
    const xcb_atom_t selection = primary ? xcb_atom_t{XCB_ATOM_PRIMARY} : atoms_[kClipboard];
    xcb_atom_t target = XCB_ATOM_NONE;
    {
      const std::optional<QByteArray> offered = Convert(selection, atoms_[kTargets]);
      if (!offered) return {};
      const auto has = [&](xcb_atom_t wanted) {
        for (qsizetype at = 0; at + 4 <= offered->size(); at += 4) {
          xcb_atom_t atom;
          std::memcpy(&atom, offered->constData() + at, 4);
          if (atom == wanted) return true;
        }
        return false;
      };
      for (const xcb_atom_t wanted : {atoms_[kUtf8String], xcb_atom_t{XCB_ATOM_STRING}, atoms_[kText]}) {
        if (has(wanted)) {
          target = wanted;
          break;
        }
      }
    }
    if (target == XCB_ATOM_NONE) return {};
    std::optional<QByteArray> bytes = Convert(selection, target);
    if (!bytes) return {};
    if (bytes->endsWith('\0')) bytes->chop(1);
    return target == atoms_[kUtf8String] ? QString::fromUtf8(*bytes) : QString::fromLatin1(*bytes);
  }

 private:
  enum Atom { kClipboard, kTargets, kUtf8String, kText, kIncr, kPaste, kAtoms };

  // A broken connection here is one whose library could not allocate.
  void Check() const {
    if (xcb_connection_has_error(connection_) != 0) throw std::bad_alloc();
  }

  // The next event of `type` that `wanted` accepts; null when none comes in time.
  template <typename Event, typename Wanted>
  Owned<Event> Await(std::uint8_t type, Wanted wanted) {
    const auto deadline = std::chrono::steady_clock::now() + kOwnerPatience;
    xcb_flush(connection_);
    for (;;) {
      while (auto event = Own(xcb_poll_for_event(connection_))) {
        if ((event->response_type & 0x7f) == type && wanted(*reinterpret_cast<const Event*>(event.get()))) {
          return Own(reinterpret_cast<Event*>(event.release()));
        }
      }
      Check();
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0) return Own<Event>(nullptr);
      pollfd socket{xcb_get_file_descriptor(connection_), POLLIN, 0};
      poll(&socket, 1, static_cast<int>(left));
    }
  }

  // Appends the value of our window's property to `bytes` a piece at a time,
  // then deletes it (which, in an incremental transfer, asks for the next
  // part). Its type, or none when it is missing.
  xcb_atom_t ReadProperty(QByteArray& bytes) {
    xcb_atom_t type = XCB_ATOM_NONE;
    for (std::uint32_t offset = 0;; offset += kPieceBytes) {
      const auto reply = Own(xcb_get_property_reply(
          connection_,
          xcb_get_property(connection_, 0, window_, atoms_[kPaste], XCB_GET_PROPERTY_TYPE_ANY, offset / 4,
                           kPieceBytes / 4),
          nullptr));
      Check();
      if (!reply || reply->type == XCB_ATOM_NONE) return XCB_ATOM_NONE;
      type = reply->type;
      const int length = xcb_get_property_value_length(reply.get());
      MakeRoom(bytes, bytes.size() + length + reply->bytes_after);
      bytes.append(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
      if (reply->bytes_after == 0) break;
    }
    xcb_delete_property(connection_, window_, atoms_[kPaste]);
    return type;
  }

  // The selection converted to `target`; nothing when the owner refuses or
  // does not answer in time.
  std::optional<QByteArray> Convert(xcb_atom_t selection, xcb_atom_t target) {
    xcb_delete_property(connection_, window_, atoms_[kPaste]);
    xcb_convert_selection(connection_, window_, selection, target, atoms_[kPaste], XCB_CURRENT_TIME);
    const auto notified = Await<xcb_selection_notify_event_t>(
        XCB_SELECTION_NOTIFY,
        [&](const xcb_selection_notify_event_t& e) { return e.selection == selection && e.target == target; });
    if (!notified || notified->property == XCB_ATOM_NONE) return std::nullopt;
    QByteArray bytes;
    const xcb_atom_t type = ReadProperty(bytes);
    if (type == XCB_ATOM_NONE) return std::nullopt;
    if (type != atoms_[kIncr]) return bytes;
    // Sent in parts: the value is at least the size; each part comes as a
    // new value of the property, the last one empty.
    std::uint32_t atLeast = 0;
    if (bytes.size() >= 4) std::memcpy(&atLeast, bytes.constData(), 4);
    bytes = QByteArray();
    MakeRoom(bytes, static_cast<qsizetype>(atLeast));
    for (;;) {
      const auto part = Await<xcb_property_notify_event_t>(XCB_PROPERTY_NOTIFY, [&](const xcb_property_notify_event_t& e) {
        return e.atom == atoms_[kPaste] && e.state == XCB_PROPERTY_NEW_VALUE;
      });
      if (!part) return std::nullopt;
      const qsizetype before = bytes.size();
      if (ReadProperty(bytes) == XCB_ATOM_NONE) return std::nullopt;
      if (bytes.size() == before) return bytes;
    }
  }

  int screen_ = 0;
  // Closed however the reading ends: the window and its property go with it.
  std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> owned_;
  xcb_connection_t* connection_;
  std::array<xcb_atom_t, kAtoms> atoms_{};
  xcb_window_t window_ = XCB_WINDOW_NONE;
};

}  // namespace

QString ClipboardText(QClipboard::Mode mode) {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const bool primary = mode == QClipboard::Selection;
  const bool ours = primary ? clipboard->ownsSelection() : clipboard->ownsClipboard();
  if (QGuiApplication::platformName() != u"xcb" || ours) return clipboard->text(mode);
  return SelectionReader().Text(primary);
}

}  // namespace forms
