/*
 * Fetches the target list or the start of the text from the owner of the CLIPBOARD selection,
 * blocking the caller while it waits. Offered and TextStart go through Connect first, which sets
 * up the connection, window and atoms that the other methods rely on. A question then runs as
 * Convert, which has the owner store its answer in a property of our window, followed by
 * ReadProperty, which hands over to ReadPieces for an INCR answer. The questions share that one
 * window and property, so they must run one after another.
 */
#include "platform/qt/x11_selection.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

// How long the owner may take over one answer (Qt's clipboard waits as
// long).
constexpr auto kAnswerWait = std::chrono::seconds(5);

struct FreeReply {
    // xcb hands out replies and events as malloc'd blocks, so they go back through free, not
    // delete.
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

// The top bit marks an event sent with SendEvent, which is how an owner delivers SelectionNotify;
// left in, it would keep Convert from recognizing the answer.
int EventType(const xcb_generic_event_t* e) {
    return e->response_type & 0x7F;
}

// The request length of GetProperty, in 32-bit units, for maxBytes bytes.
std::uint32_t Units(std::size_t maxBytes) {
    // Rounds up: 5 bytes make 2 units, so up to 8 bytes can come back and the callers cut the
    // value to length themselves.
    const std::size_t units = maxBytes / 4 + (maxBytes % 4 != 0);
    return static_cast<std::uint32_t>(std::min<std::size_t>(units, UINT32_MAX / 4));
}

// The first maxBytes bytes of a window's property, with its type and the
// count of bytes after them.
Reply<xcb_get_property_reply_t> GetProperty(xcb_connection_t* conn, xcb_window_t window,
                                            xcb_atom_t property, std::size_t maxBytes) {
    // The 0 after the connection leaves the property in place; callers delete it themselves, since
    // in an INCR transfer the deletion is the signal to the owner.
    return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
        conn,
        xcb_get_property(conn, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, Units(maxBytes)),
        nullptr));
}

} // namespace

X11Selection::X11Selection(std::string display) : display_(std::move(display)) {}

X11Selection::~X11Selection() {
    if (conn_)
        xcb_disconnect(conn_);
}

bool X11Selection::Connected() {
    return Connect();
}

// Cheap when already connected. A failure, at the first attempt or later, is final for this
// object: failed_ is never cleared, so later questions return at once.
bool X11Selection::Connect() {
    if (conn_ && !xcb_connection_has_error(conn_))
        return true;
    if (conn_) {
        // The server went away: ask no more.
        xcb_disconnect(conn_);
        conn_ = nullptr;
        failed_ = true;
    }
    if (failed_)
        return false;
    int screenNumber = 0;
    conn_ = xcb_connect(display_.empty() ? nullptr : display_.c_str(), &screenNumber);
    // xcb_connect returns an object even on failure, so the error is asked for separately and the
    // object still has to be disconnected.
    if (xcb_connection_has_error(conn_)) {
        xcb_disconnect(conn_);
        conn_ = nullptr;
        failed_ = true;
        return false;
    }
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(conn_));
    for (int k = 0; k < screenNumber && screen.rem > 1; ++k)
        xcb_screen_next(&screen);
    // Never mapped: the window serves only as requestor and holder of the answer property. Its
    // property-change events are what ReadPieces waits for.
    window_ = xcb_generate_id(conn_);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(conn_, XCB_COPY_FROM_PARENT, window_, screen.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);

    const char* names[] = {
        "CLIPBOARD", "TARGETS", "INCR",       "UTF8_STRING",     "text/plain;charset=utf-8",
        "STRING",    "TEXT",    "text/plain", "VEXILO_CLIPBOARD"};
    // Runs parallel to names: entry k receives the atom of names[k], so both lists must change
    // together.
    xcb_atom_t* slots[] = {&atoms_.clipboard, &atoms_.targets,   &atoms_.incr,
                           &atoms_.utf8,      &atoms_.plainUtf8, &atoms_.string,
                           &atoms_.text,      &atoms_.plain,     &atoms_.property};
    xcb_intern_atom_cookie_t cookies[std::size(names)];
    // All requests go out before the first reply is awaited, which costs about one round trip
    // instead of nine.
    for (std::size_t k = 0; k < std::size(names); ++k)
        cookies[k] =
            xcb_intern_atom(conn_, 0, static_cast<std::uint16_t>(std::strlen(names[k])), names[k]);
    bool all = true;
    for (std::size_t k = 0; k < std::size(names); ++k) {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(conn_, cookies[k], nullptr));
        *slots[k] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        all = all && reply;
    }
    if (!all) {
        xcb_disconnect(conn_);
        conn_ = nullptr;
        failed_ = true;
        return false;
    }
    return true;
}

xcb_generic_event_t*
X11Selection::WaitFor(const std::function<bool(const xcb_generic_event_t*)>& match,
                      Clock::time_point deadline) {
    // The caller owns the event returned. Queued events are looked at before the deadline, so one
    // that has already arrived is found even when time is up.
    for (;;) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(conn_)) {
            if (match(e))
                return e;
            // Events passed over are lost. Among them is the notice of the owner first storing its
            // answer, which comes before SelectionNotify and which ReadPieces would otherwise take
            // for a piece.
            std::free(e);
        }
        if (xcb_connection_has_error(conn_))
            return nullptr;
        // Worked out anew each round, so an interrupted poll or an unrelated event does not extend
        // the wait. The cast cuts 12.7 ms to 12; the 1 added below makes poll wait 13 rather than
        // wake early.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return nullptr;
        pollfd p{xcb_get_file_descriptor(conn_), POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count()) + 1) < 0 && errno != EINTR)
            return nullptr;
    }
}

X11Selection::Conversion X11Selection::Convert(xcb_atom_t target) {
    // What an answer given up before left behind is not this one's.
    while (xcb_generic_event_t* e = xcb_poll_for_event(conn_))
        std::free(e);
    xcb_delete_property(conn_, window_, atoms_.property);
    xcb_convert_selection(conn_, window_, atoms_.clipboard, target, atoms_.property,
                          XCB_CURRENT_TIME);
    // Requests sit in xcb's buffer until flushed; without this the wait could run out before the
    // server saw the question.
    xcb_flush(conn_);
    Reply<xcb_generic_event_t> answer(WaitFor(
        [&](const xcb_generic_event_t* e) {
            if (EventType(e) != XCB_SELECTION_NOTIFY)
                return false;
            auto* n = reinterpret_cast<const xcb_selection_notify_event_t*>(e);
            // Comparing the target keeps a late answer to an earlier question, for another target,
            // from passing as this one's.
            return n->requestor == window_ && n->selection == atoms_.clipboard &&
                   n->target == target;
        },
        Clock::now() + kAnswerWait));
    if (!answer)
        return Conversion::NoAnswer;
    // A notify without a property is the owner's way of saying it cannot convert to this target.
    return reinterpret_cast<const xcb_selection_notify_event_t*>(answer.get())->property ==
                   XCB_ATOM_NONE
               ? Conversion::Refused
               : Conversion::Done;
}

bool X11Selection::ReadProperty(std::size_t maxBytes, xcb_atom_t& type, std::string& bytes) {
    bytes.clear();
    Reply<xcb_get_property_reply_t> reply = GetProperty(conn_, window_, atoms_.property, maxBytes);
    if (!reply)
        return false;
    type = reply->type;
    if (type == atoms_.incr) {
        // The owner sends the text in pieces, each when the last is taken.
        xcb_delete_property(conn_, window_, atoms_.property);
        xcb_flush(conn_);
        return ReadPieces(maxBytes, bytes);
    }
    const auto* value = static_cast<const char*>(xcb_get_property_value(reply.get()));
    const std::size_t len = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
    bytes.assign(value, std::min(len, maxBytes));
    // Only the start was read: the server lets the rest go.
    xcb_delete_property(conn_, window_, atoms_.property);
    xcb_flush(conn_);
    return true;
}

// Each piece gets a fresh deadline, so a long transfer may take longer than kAnswerWait in all.
bool X11Selection::ReadPieces(std::size_t maxBytes, std::string& bytes) {
    for (;;) {
        Reply<xcb_generic_event_t> piece(WaitFor(
            [&](const xcb_generic_event_t* e) {
                if (EventType(e) != XCB_PROPERTY_NOTIFY)
                    return false;
                auto* n = reinterpret_cast<const xcb_property_notify_event_t*>(e);
                // Our own deletions raise PropertyNotify too, with the deleted state; only a new
                // value is a piece.
                return n->window == window_ && n->atom == atoms_.property &&
                       n->state == XCB_PROPERTY_NEW_VALUE;
            },
            Clock::now() + kAnswerWait));
        if (!piece)
            return false; // the owner stopped sending
        // Once enough is there, a piece is only measured (0 bytes read):
        // an empty one ends the transfer.
        const std::size_t want = maxBytes - std::min(maxBytes, bytes.size());
        Reply<xcb_get_property_reply_t> reply = GetProperty(conn_, window_, atoms_.property, want);
        // Deleting the property asks the owner for the next piece, so it must follow the read.
        xcb_delete_property(conn_, window_, atoms_.property);
        xcb_flush(conn_);
        if (!reply)
            return false;
        const std::size_t len =
            static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
        // With maxBytes 10 and pieces of 8 bytes, want is 10, then 2, then 0. From then on len is
        // 0 for every piece, and only bytes_after tells a full one from the empty one that ends
        // the transfer.
        if (len == 0 && reply->bytes_after == 0)
            return true;
        const auto* value = static_cast<const char*>(xcb_get_property_value(reply.get()));
        bytes.append(value, std::min(len, want));
    }
}

X11Selection::Offer X11Selection::Offered() {
    if (!Connect())
        return Offer::Unknown;
    Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        conn_, xcb_get_selection_owner(conn_, atoms_.clipboard), nullptr));
    if (!owner)
        return Offer::Unknown;
    if (owner->owner == XCB_WINDOW_NONE)
        return Offer::Nothing;
    xcb_atom_t type = XCB_ATOM_NONE;
    std::string list;
    // A few hundred targets at most: far more than any owner names.
    if (Convert(atoms_.targets) != Conversion::Done || !ReadProperty(4096, type, list) ||
        type != XCB_ATOM_ATOM)
        return Offer::Unknown;
    const xcb_atom_t texts[] = {atoms_.utf8, atoms_.plainUtf8, atoms_.string, atoms_.text,
                                atoms_.plain};
    // The property is an array of atoms in raw bytes; an incomplete one at the end is ignored, and
    // memcpy avoids assuming alignment.
    for (std::size_t k = 0; k + sizeof(xcb_atom_t) <= list.size(); k += sizeof(xcb_atom_t)) {
        xcb_atom_t a;
        std::memcpy(&a, list.data() + k, sizeof a);
        if (std::find(std::begin(texts), std::end(texts), a) != std::end(texts))
            return Offer::Text;
    }
    return Offer::Other;
}

// A refusal moves on to the next target; a failed read ends the attempt. The cut is by bytes, so
// UTF-8 text may end inside a character. utf8 is set only on success.
bool X11Selection::TextStart(std::size_t maxBytes, std::string& bytes, bool& utf8) {
    if (!Connect())
        return false;
    // UTF-8 where the owner has it, else Latin-1.
    const xcb_atom_t tries[] = {atoms_.utf8, atoms_.plainUtf8, atoms_.string};
    for (xcb_atom_t target : tries) {
        Conversion c = Convert(target);
        if (c == Conversion::NoAnswer)
            return false; // an owner that does not answer is not asked again
        if (c == Conversion::Refused)
            continue;
        xcb_atom_t type = XCB_ATOM_NONE;
        if (!ReadProperty(maxBytes, type, bytes))
            return false;
        // The type the owner gave its answer decides, not the target asked for.
        utf8 = type != atoms_.string;
        return true;
    }
    return false;
}
