// The file-open dialog: a Qt file dialog with the filters of a Windows
// filter text ("description|pattern|..."), the first one chosen.
#pragma once

#include <QStringList>

#include <string>

class QWidget;

// The Qt filters of a Windows filter text: "desc (pattern)" for each pair,
// the description without a pattern of its own in parentheses
// ("Vexilo Files(*.TXT)|*.txt|" gives "Vexilo Files (*.txt)"), several
// patterns ("*.txt;*.prg") separated by blanks.
QStringList QtFileFilters(const std::string& windowsFilter);

// Shows the dialog over owner; fills path with the chosen file's path (the
// file system's bytes, "/" separators) and returns true, or returns false
// for Cancel.
bool AskForFile(QWidget* owner, const std::string& windowsFilter, std::string& path);

// The file-save dialog, the same way: a name typed without an extension
// gets defaultExtension (without the dot; none when empty), and a file that
// exists is written over only after the dialog asked.
bool AskForSaveFile(QWidget* owner, const std::string& windowsFilter,
                    const std::string& defaultExtension, std::string& path);
