// Saving a whole file so that nothing is lost and nothing is replaced that
// must not be: the state file, the tape saved as a program, and any other
// file the calculator writes whole.
//
// The new text goes to a file that has no name yet (O_TMPFILE) in the
// file's directory, is synced, given a spare name of this save's own
// (".NAME.new-XXXXXX", locked while the save runs) and renamed over the
// file, so a save that is cut off at any moment (a crash, a full disk, a
// kill) leaves the old file whole, and two saves of the same file at once
// each put a whole file in place: the last rename wins. Where the file
// system has no unnamed files the text is written under the spare name
// itself. A spare that a killed save left is removed by the next save of
// the same file: only one that no running save holds locked.
//
// What a save replaces, and what it leaves as it is:
// - A regular file is replaced, keeping its owner, group and mode (as far
//   as the user may give them: only root can keep another owner). A new
//   file gets the mode the caller asks for; one that root makes in a
//   directory of another user belongs to that user, as do the directories
//   root makes for it there.
// - A symbolic link that belongs to the user running the calculator is
//   followed, and the file it leads to is replaced in its own directory (a
//   link into a dotfiles repository stays a link). A link of anyone else is
//   not followed: another user's link in a shared or borrowed directory
//   (root run with another user's HOME) could lead to any file.
// - Left as they are: a directory, pipe, socket or device in the file's
//   place or at the end of the links, a loop of links; a file the user may
//   not write, and one without write permission for anyone (root, whom
//   permissions do not stop, leaves such a file alone too).
// A file-size limit (ulimit -f) is a write error like a full disk: the
// save fails and the program goes on.
#pragma once

#include "platform/win.h"

#include <cstddef>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// Why a save left the file as it stood.
enum class SaveRefusal {
    None,         // the file was written
    NotAFile,     // no regular file is or may be there
    ForeignLink,  // a symbolic link that belongs to another user stands in the way
    ReadOnly,     // the file has no write permission for anyone
    NotPermitted, // the user may not write the file
    Failed,       // a step of the save failed (a full disk, a directory that cannot be written)
};

// How a save ended: the refusal, the system's error number where one tells
// more (the failed step's, or why no file can be there), and the file that
// the refusal concerns (the file the links lead to, or the link refused).
struct SaveResult {
    SaveRefusal refusal = SaveRefusal::None;
    int error = 0;
    std::string path;

    operator bool() const { return refusal == SaveRefusal::None; }
};

// The reason of a refusal as the end of a sentence, without a full stop:
// "it is read-only", "No space left on device".
std::string SaveReason(const SaveResult& result);

// Where a file stands once the links at its name (those the user may follow)
// are followed.
struct FilePlace {
    enum Kind {
        Missing,     // nothing is there (a new file may be made, if the directory allows)
        Regular,     // a regular file, whose status is in st
        NotAFile,    // something else, or a loop of links
        ForeignLink, // a link of another user (target: the link)
        Unreachable, // its status cannot be read (error)
    } kind = Missing;
    std::string target; // the path reached
    struct stat st {};
    int error = 0;
};
FilePlace FindFilePlace(const std::string& path);

// Writes the whole text to fd: true when every byte was written; false,
// with errno set, when not.
using TextWriter = std::function<bool(int fd)>;

struct SaveOptions {
    mode_t newMode = 0600;        // the mode of a file made new
    bool makeDirectories = false; // the missing directories of the path are made (mode 0700)
};

// Saves the whole text that write produces as the file at path, by the
// rules above. On any refusal or failure the file, the directory and
// everything in it stay as they were.
SaveResult SaveWholeFile(const std::string& path, const TextWriter& write,
                         const SaveOptions& options);

// SaveWholeFile with size bytes of data, for a file that a person chose
// (the tape saved as a program): a new file gets what the umask leaves of
// read and write for all, as a file an editor saves would.
SaveResult SaveWholeFile(const char* path, const void* data, std::size_t size);
