// vexilo-close-window WINDOW-ID: asks an X window to close, as a window
// manager does when the close button of its title bar is clicked: a
// WM_DELETE_WINDOW message of the WM_PROTOCOLS kind. The end-to-end scripts
// run without a window manager; this stands in for its close button.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    xcb_atom_t atom = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(r);
    return atom;
}

} // namespace

int main(int argc, char** argv) {
    char* end = nullptr;
    unsigned long id = argc == 2 ? std::strtoul(argv[1], &end, 0) : 0;
    if (argc != 2 || !end || *end != '\0' || id == 0) {
        std::fprintf(stderr, "usage: vexilo-close-window WINDOW-ID\n");
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "vexilo-close-window: cannot open the display\n");
        xcb_disconnect(c);
        return 1;
    }
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(id);
    event.type = Atom(c, "WM_PROTOCOLS");
    event.data.data32[0] = Atom(c, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_void_cookie_t sent = xcb_send_event_checked(c, 0, event.window, XCB_EVENT_MASK_NO_EVENT,
                                                    reinterpret_cast<const char*>(&event));
    xcb_generic_error_t* error = xcb_request_check(c, sent);
    int status = error ? 1 : 0;
    if (error)
        std::fprintf(stderr, "vexilo-close-window: no window %s\n", argv[1]);
    std::free(error);
    xcb_disconnect(c);
    return status;
}
