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
// the file in one step: the new text is written to a file that has no name
// yet (O_TMPFILE), synced to the disk, linked under the one spare name
// ".NAME.new" beside the file and renamed over it, so a save that is cut off
// (a crash, a full disk, a killed process) leaves the old file whole and
// nothing beside it but, after a kill in the instant between the link and
// the rename, that spare, which the next flush removes first. Where the file
// system has no O_TMPFILE the text goes to the spare name directly. Between
// writes and the flush, reads see the pending values.
//
// The whole file is read, with a leading UTF-8 byte-order mark skipped
// (and written back). A missing file, or anything that is not a regular
// file in its place, reads as an empty file. A file that exists but cannot
// be read whole (no permission, a read error, more than kProfileMaxBytes
// bytes or kProfileMaxLines lines) also reads as empty. No call crashes or
// writes beyond the caller's buffer, whatever the file holds.
//
// The flush replaces only a regular file, or writes one where none is yet.
// A symbolic link to a regular file stays a link: the file it leads to is
// replaced in its own directory. Left as they are, with the flush returning
// FALSE (ProfileFlushRefusal tells why): a file that could not be read whole
// (replacing it would lose what it holds); a file the user may not write,
// or one that has no write permission for anyone (root, whom permissions do
// not stop, leaves such a file alone too); a directory, pipe, socket or
// device in its place, a link to one, or a link that leads nowhere a file
// can be made.
#pragma once

#include "platform/win.h"

#include <cstddef>
#include <string>

// The largest file that is read (held in memory whole); a larger one is not
// read at all.
inline constexpr std::size_t kProfileMaxBytes = std::size_t(128) << 20;
inline constexpr std::size_t kProfileMaxLines = std::size_t(1) << 20;

// Sets the directory in which bare profile names are resolved.
void SetProfileDirectory(const std::string& dir);
// The directory in which bare profile names are resolved.
std::string ProfileDirectory();
// The full path of a profile file name.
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
    TooLarge,   // it holds more than kProfileMaxBytes bytes or kProfileMaxLines lines
    ReadOnly,   // the user may not write it, or it has no write permission at all
    NotAFile,   // no regular file is or may be there
    Failed,     // writing the new file failed (a full disk, a directory not writable)
};
ProfileRefusal ProfileFlushRefusal(const char* fileName);
