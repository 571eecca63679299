// The X server's keyboard, where the Qt screen runs on X11 (xcb): its
// detectable auto-repeat, and which keys are down now.
//
// By default an X server repeats a held key as a release and a press, and
// a program can tell them from a stroke only by looking for the press that
// may follow a release. With detectable auto-repeat (an XKB flag of the
// program's connection) the repeats are presses alone, and every release
// is a key let go: a key pressed while it is down is its repeat.
#pragma once

#include <QtGlobal>

#include <bitset>
#include <optional>

// Turns detectable auto-repeat on for the program's connection to the X
// server; true when the server took it. False where the program does not
// run on X11 or the server lacks it.
bool UseDetectableAutoRepeat();

// The keys down on the X server's keyboard now, by X11 key code; nothing
// where the program does not run on X11.
std::optional<std::bitset<256>> X11KeysDown();
