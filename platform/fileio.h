// Our stand-in for the platform's file calls, as the program loader needs
// them: a file opened for reading only, read from its beginning, closed, and
// what tells one version of the file from another.
//
// Nothing here writes, creates or truncates a file. Opening never waits: a
// named pipe or a device that would block opens and reads as what is there
// now (usually nothing).
#pragma once

#include "platform/win.h"

// A file opened for reading, or kNoFile.
using HFILE = int;
constexpr HFILE kNoFile = -1;

// Opens the file at path (a full path with "/" separators, as the file-open
// dialog gives it) for reading. Returns kNoFile when it cannot be opened.
HFILE OpenFileForReading(const char* path);

// Reads up to count bytes from where the file stands (its beginning right
// after opening) into buffer, as many as the file has. Returns the number of
// bytes read (0 at the end of the file), or -1 when reading fails; nothing is
// written beyond buffer[count - 1].
int ReadFileBytes(HFILE file, void* buffer, int count);

// What tells one version of a file from another: its last-modification
// time to the nanosecond (as fine as the file system keeps it), its size,
// and which file it is (device and inode: a file put in its place by a
// rename is another one).
struct FileVersion {
    long long seconds = 0; // since 1 January 1970 (UTC)
    long nanoseconds = 0;
    long long size = 0;
    unsigned long long device = 0;
    unsigned long long inode = 0;
    bool operator==(const FileVersion&) const = default;
};

// The version of an open file. Returns FALSE when the file's status cannot
// be read.
BOOL GetFileVersion(HFILE file, FileVersion* version);

// Closes a file opened by OpenFileForReading; kNoFile is ignored.
void CloseFile(HFILE file);
