#include "platform/qt/x11_keyboard.h"

#include <QGuiApplication>

#ifdef VEXILO_XCB_XKB
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
// The XKB header names a member "explicit", a word of C++.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>
#endif

namespace {

#ifdef VEXILO_XCB_XKB
xcb_connection_t* Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}
#endif

} // namespace

bool UseDetectableAutoRepeat() {
#ifdef VEXILO_XCB_XKB
    xcb_connection_t* c = Connection();
    if (!c)
        return false;
    // Qt has taken the XKB extension into use on its connection; only this
    // flag changes, the others Qt set stay as they are.
    constexpr uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    xcb_xkb_per_client_flags_cookie_t cookie =
        xcb_xkb_per_client_flags(c, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0);
    xcb_xkb_per_client_flags_reply_t* reply = xcb_xkb_per_client_flags_reply(c, cookie, nullptr);
    const bool on = reply && (reply->supported & flag) && (reply->value & flag);
    std::free(reply);
    return on;
#else
    return false;
#endif
}

std::optional<std::bitset<256>> X11KeysDown() {
#ifdef VEXILO_XCB_XKB
    xcb_connection_t* c = Connection();
    if (!c)
        return std::nullopt;
    xcb_query_keymap_reply_t* reply = xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr);
    if (!reply)
        return std::nullopt;
    std::bitset<256> down;
    for (int code = 0; code < 256; ++code)
        down[static_cast<std::size_t>(code)] = (reply->keys[code / 8] >> (code % 8)) & 1;
    std::free(reply);
    return down;
#else
    return std::nullopt;
#endif
}
