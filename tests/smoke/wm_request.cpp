// Asks the window manager for what a pager or the user's key bindings would,
// as EWMH client messages to the root window, for the smoke tests:
//   wm_request WINDOW state ATOM [ATOM]   add _NET_WM_STATE_<ATOM>s (MAXIMIZED_VERT, FULLSCREEN...)
//   wm_request WINDOW minimize            WM_CHANGE_STATE to iconic
//   wm_request WINDOW moveresize X Y W H  _NET_MOVERESIZE_WINDOW, as a pager
#include <xcb/xcb.h>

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

std::uint32_t Number(const char* text) { return static_cast<std::uint32_t>(std::strtol(text, nullptr, 0)); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c) != 0) return 1;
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
  } else {
    return 2;
  }
  xcb_flush(c);
  xcb_disconnect(c);
  return 0;
}
