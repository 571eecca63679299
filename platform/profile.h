// Our stand-in for the private-profile (INI file) calls.
//
// A bare file name such as "vexilo.ini" is resolved in the profile
// directory: $XDG_CONFIG_HOME/vexilo (by default ~/.config/vexilo), or the
// directory set with SetProfileDirectory (vexilo-drive --profile-dir). A name
// that starts with "/" is used as it stands.
//
// The file is a plain INI file: "[Section]" headers, "key=value" lines,
// comment lines starting with ";", blank lines. The calls take and return
// Windows ANSI texts, as the rest of the window system does, and a write
// puts the caller's bytes into the file as they are. A value read is taken
// as UTF-8 when it is valid UTF-8 with characters beyond ASCII (as an
// earlier version wrote the file; characters without an ANSI form read as
// "?"), and as ANSI bytes otherwise. Section and key names are compared as
// bytes.
//
// Conventions:
// - Section and key names are compared without regard to ASCII case and to
//   the blanks (spaces, tabs) around them, so the key "a " finds the line
//   "a =2.5" and also "A=2.5". A key is written as the caller spells it,
//   blanks included: WritePrivateProfileString("V", "a ", "2.5") writes
//   "a =2.5".
// - Values are read with the blanks around them dropped; the default text of
//   a read is treated the same way.
// - Writing a value keeps every other line of the file (other sections and
//   keys, comments, blank lines) in its order. An existing key keeps its
//   place and its spelling; a new key goes after the last key of its
//   section; a new section is appended at the end of the file. When a name
//   occurs more than once, reads and writes take the first occurrence and a
//   deletion removes every occurrence in the sections of that name.
// - A value is one line: a value handed to a write ends at its first line
//   break.
//
// Writes are held in memory until the flush call,
// WritePrivateProfileString(nullptr, nullptr, nullptr, file), which replaces
// the file in one step, as every whole-file save does (platform/filewrite.h):
// the new text is written to a file that has no name yet, synced, given a
// spare name of that save's own beside the file and renamed over it, so a
// save that is cut off (a crash, a full disk, a killed process) leaves the
// old file whole, and two calculators closing at once each put a whole file
// in place. Between writes and the flush, reads see the pending values.
//
// The whole file is read, with a leading UTF-8 byte-order mark skipped
// (and written back). A missing file, or anything that is not a regular
// file in its place, reads as an empty file; so does a symbolic link that
// belongs to another user, which is not followed. A file that exists but
// cannot be read whole (no permission, a read error, no memory for it, more
// than kProfileMaxBytes bytes or kProfileMaxLines lines) also reads as
// empty. No call crashes, throws or writes beyond the caller's buffer,
// whatever the file holds.
//
// The flush replaces only a regular file, or writes one where none is yet,
// keeping the old file's owner, group and mode. A symbolic link of the user
// to a regular file stays a link: the file it leads to is replaced in its
// own directory. Left as they are, with the flush returning FALSE
// (ProfileFlushRefusal and ProfileFlushProblem tell why): a file that could
// not be read whole (replacing it would lose what it holds); a text that
// would grow beyond what is read (every file a flush writes is one that is
// read again); a file the user may not write, or one that has no write
// permission for anyone (root, whom permissions do not stop, leaves such a
// file alone too); a directory, pipe, socket or device in its place, a link
// to one, a link of another user, or a link that leads nowhere a file can
// be made.
#pragma once

#include "platform/win.h"

#include <cstddef>
#include <string>

// The largest file that is read (held in memory whole); a larger one is not
// read at all: 128 MiB and 1,048,576 lines, and room above them for what a
// save adds (the state file's keys: 67 keys in 7 sections take fewer than
// 100 lines and 6 KiB), so that a file within the round numbers can always
// be saved again, and read again after.
inline constexpr std::size_t kProfileMaxBytes = (std::size_t(128) << 20) + (std::size_t(64) << 10);
inline constexpr std::size_t kProfileMaxLines = (std::size_t(1) << 20) + 1024;

// Sets the directory in which bare profile names are resolved.
void SetProfileDirectory(const std::string& dir);
// The directory in which bare profile names are resolved: the one set,
// $XDG_CONFIG_HOME/vexilo (an absolute path), or .config/vexilo in the
// user's home: $HOME, or the home the password database gives the user
// when HOME is not set. Empty when there is none.
std::string ProfileDirectory();
// The full path of a profile file name; empty for a bare name when there is
// no profile directory.
std::string ProfilePath(const char* fileName);

// Copies the value of key in section, or the default when the file, the
// section or the key is missing, into buffer: at most size - 1 characters and
// a terminator (a longer value is cut). Returns the count copied, without the
// terminator. section and key must be given; otherwise, or when size < 1,
// nothing is read and 0 is returned. def may be nullptr (an empty default).
int GetPrivateProfileString(const char* section, const char* key, const char* def, char* buffer,
                            int size, const char* fileName);

// The value of key read as a decimal integer: blanks, an optional sign and
// the digits up to the first other character, taken modulo 2^32 (so "-1" is
// 0xFFFFFFFF, which a 16-bit word receives as -1). def when the key is
// missing or its value is empty; 0 when the value does not begin with a
// number.
UINT GetPrivateProfileInt(const char* section, const char* key, int def, const char* fileName);

// Sets key in section to value, creating the file, the section or the key as
// needed. value nullptr deletes the key; key nullptr deletes the whole
// section; all three nullptr flush the file's pending writes to the disk.
// Returns TRUE on success; a flush returns FALSE when the file could not be
// replaced (the old file is then untouched and the writes stay pending).
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* fileName);

// Why the last flush of fileName left the file as it stood.
enum class ProfileRefusal {
    None,       // it was replaced, or nothing was pending
    Unreadable, // it exists but could not be read
    TooLarge, // it holds, or would hold, more than kProfileMaxBytes bytes or kProfileMaxLines lines
    ReadOnly, // the user may not write it, or it has no write permission at all
    NotAFile, // no regular file is or may be there
    ForeignLink, // a symbolic link of another user stands in its place
    Failed,      // writing the new file failed (a full disk, a directory not writable)
};
ProfileRefusal ProfileFlushRefusal(const char* fileName);

// The same for a person: the file concerned (where the links led) and the
// reason, as the end of a sentence ("it is read-only", "No space left on
// device"). Both empty when the last flush wrote the file.
struct ProfileProblem {
    ProfileRefusal refusal = ProfileRefusal::None;
    std::string path;
    std::string reason;
};
ProfileProblem ProfileFlushProblem(const char* fileName);
