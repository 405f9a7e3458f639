// Asks the window manager for what a pager or the user's key bindings would,
// as EWMH client messages to the root window, for the smoke tests:
//   wm_request WINDOW state ATOM [ATOM]   add _NET_WM_STATE_<ATOM>s (MAXIMIZED_VERT, FULLSCREEN...)
//   wm_request WINDOW minimize            WM_CHANGE_STATE to iconic
//   wm_request WINDOW moveresize X Y W H  _NET_MOVERESIZE_WINDOW, as a pager
//   wm_request WINDOW ping SECONDS        _NET_WM_PING, as a window manager: exit 0 once
//                                         the window's program answers (it has handled
//                                         every event sent before), 1 when it does not in time
// and tells when a window manager has started:
//   wm_request managed SECONDS   waits until the window manager manages a new
//                                window (sets its WM_STATE); exit code 1 if not in time
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const std::string& name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

void Send(xcb_connection_t* c, xcb_window_t window, xcb_atom_t type, const std::uint32_t (&data)[5]) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = type;
  std::memcpy(message.data.data32, data, sizeof data);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
}

// Maps a small window and waits until the window manager has taken it (ICCCM:
// it sets WM_STATE on the windows it manages), at most until `end`. A window
// manager that announces itself before it manages windows leaves a window
// mapped meanwhile alone, so each try is a new window, given a second.
bool Managed(xcb_connection_t* c, std::chrono::steady_clock::time_point end) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_atom_t wmState = Atom(c, "WM_STATE");
  while (std::chrono::steady_clock::now() < end) {
    const xcb_window_t window = xcb_generate_id(c);
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 16, 16, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_EVENT_MASK, &mask);
    xcb_map_window(c, window);
    xcb_flush(c);
    const auto tryEnd = std::min(end, std::chrono::steady_clock::now() + std::chrono::seconds(1));
    bool managed = false;
    while (!managed && std::chrono::steady_clock::now() < tryEnd) {
      pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(tryEnd - std::chrono::steady_clock::now());
      poll(&fd, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 1)));
      while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
        if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY) {
          const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
          managed = managed || (change->window == window && change->atom == wmState);
        }
        std::free(event);
      }
      if (xcb_connection_has_error(c) != 0) return false;
    }
    xcb_destroy_window(c, window);
    xcb_flush(c);
    if (managed) return true;
  }
  return false;
}

std::uint32_t Number(const char* text) { return static_cast<std::uint32_t>(std::strtol(text, nullptr, 0)); }

// Pings `window` and waits up to `seconds` for the answer, which its program
// sends to the root window.
bool Ping(xcb_connection_t* c, xcb_window_t window, int seconds) {
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  // (Answers go with the structure-notify or substructure-redirect mask.)
  const std::uint32_t mask[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, mask);
  const xcb_atom_t protocols = Atom(c, "WM_PROTOCOLS"), ping = Atom(c, "_NET_WM_PING");
  const std::uint32_t token = static_cast<std::uint32_t>(getpid());
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = protocols;
  message.data.data32[0] = ping;
  message.data.data32[1] = token;
  message.data.data32[2] = window;
  xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
  xcb_flush(c);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
      const auto* answer = reinterpret_cast<const xcb_client_message_event_t*>(event);
      const bool answered = (event->response_type & ~0x80) == XCB_CLIENT_MESSAGE && answer->type == protocols &&
                            answer->data.data32[0] == ping && answer->data.data32[1] == token;
      std::free(event);
      if (answered) return true;
    }
    if (xcb_connection_has_error(c) != 0) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left.count()));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c) != 0) return 1;
  if (std::string(argv[1]) == "managed") {
    const bool managed = Managed(c, std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[2])));
    xcb_disconnect(c);
    return managed ? 0 : 1;
  }
  const xcb_window_t window = Number(argv[1]);
  const std::string what = argv[2];
  constexpr std::uint32_t kAdd = 1, kFromPager = 2;
  if (what == "state" && argc >= 4) {
    const std::uint32_t data[5] = {kAdd, Atom(c, std::string("_NET_WM_STATE_") + argv[3]),
                                   argc >= 5 ? Atom(c, std::string("_NET_WM_STATE_") + argv[4]) : 0u, kFromPager, 0};
    Send(c, window, Atom(c, "_NET_WM_STATE"), data);
  } else if (what == "minimize") {
    constexpr std::uint32_t kIconic = 3;
    const std::uint32_t data[5] = {kIconic, 0, 0, 0, 0};
    Send(c, window, Atom(c, "WM_CHANGE_STATE"), data);
  } else if (what == "moveresize" && argc == 7) {
    constexpr std::uint32_t kAllGiven = 0xF00, kStatic = 10;
    const std::uint32_t data[5] = {kStatic | kAllGiven | (kFromPager << 12), Number(argv[3]), Number(argv[4]),
                                   Number(argv[5]), Number(argv[6])};
    Send(c, window, Atom(c, "_NET_MOVERESIZE_WINDOW"), data);
  } else if (what == "ping" && argc == 4) {
    const bool answered = Ping(c, window, std::atoi(argv[3]));
    xcb_disconnect(c);
    return answered ? 0 : 1;
  } else {
    return 2;
  }
  xcb_flush(c);
  xcb_disconnect(c);
  return 0;
}
