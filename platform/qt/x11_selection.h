// Another program's clipboard on X11 (the CLIPBOARD selection), asked on an
// X connection of our own: which kinds of data its owner offers (the
// TARGETS it names), and the start of its text, no more of it than asked
// for. Qt's clipboard would bring the whole text over, and keep it, at
// every copy another program makes.
//
// Each question is a conversion request to the owner, answered within a few
// seconds or given up. A text that the owner sends in pieces (INCR, for a
// long one) is taken in up to the length asked for; the pieces after that
// are let go without being read, so that the owner finishes its transfer
// and serves the next request.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

class X11Selection {
  public:
    enum class Offer {
        Nothing, // no program holds the clipboard
        Text,    // a text among its targets
        Other,   // only data of other kinds
        Unknown, // the owner did not say (no answer, no TARGETS)
    };

    // display: the X display's name, as DISPLAY gives it. The connection is
    // made at the first question.
    explicit X11Selection(std::string display);
    ~X11Selection();
    X11Selection(const X11Selection&) = delete;
    X11Selection& operator=(const X11Selection&) = delete;

    // Whether a connection to the display can be had.
    bool Connected();
    Offer Offered();
    // The text's first maxBytes bytes at most, in bytes; utf8 tells whether
    // they are UTF-8 (else Latin-1). False when there is no text or the
    // owner did not hand it over.
    bool TextStart(std::size_t maxBytes, std::string& bytes, bool& utf8);

  private:
    using Clock = std::chrono::steady_clock;

    bool Connect();
    // The clipboard converted to target into our property.
    enum class Conversion { Done, Refused, NoAnswer };
    Conversion Convert(xcb_atom_t target);
    // The property's content: its type, and its first maxBytes bytes
    // (after the INCR pieces, for a text sent so).
    bool ReadProperty(std::size_t maxBytes, xcb_atom_t& type, std::string& bytes);
    bool ReadPieces(std::size_t maxBytes, std::string& bytes);
    // Waits for an event that matches, until the deadline; nullptr then.
    xcb_generic_event_t* WaitFor(const std::function<bool(const xcb_generic_event_t*)>& match,
                                 Clock::time_point deadline);

    std::string display_;
    xcb_connection_t* conn_ = nullptr;
    bool failed_ = false;
    xcb_window_t window_ = 0;
    struct Atoms {
        xcb_atom_t clipboard, targets, incr, utf8, plainUtf8, string, text, plain, property;
    } atoms_{};
};
