/*
 * Asks for a file to open or to save with Qt's modal file dialog. Both entry points turn the
 * Windows filter text into Qt filters, set up their dialog and leave the running to RunFileDialog,
 * which writes path only when a file was chosen.
 */
#include "platform/qt/file_dialog.h"

#include "platform/qt/text.h"
#include "platform/signals.h"

#include <QFile>
#include <QFileDialog>
#include <QSocketNotifier>

#include <memory>

QStringList QtFileFilters(const std::string& windowsFilter) {
    QStringList filters;
    QStringList parts = FromAnsi(windowsFilter).split(u'|');
    // Parts are read in pairs, so the empty part after a closing "|" is left over and ignored. An
    // empty pattern ends the list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i].trimmed();
        QString pattern = parts[i + 1].trimmed();
        if (pattern.isEmpty())
            break;
        // Just the last group in parentheses goes: "Text (old) (*.txt)" keeps "Text (old)". A
        // description left empty is replaced by the pattern.
        if (desc.endsWith(u')')) {
            qsizetype open = desc.lastIndexOf(u'(');
            if (open >= 0)
                desc = desc.left(open).trimmed();
        }
        if (desc.isEmpty())
            desc = pattern;
        pattern.replace(u';', u' ');
        filters << QStringLiteral("%1 (%2)").arg(desc, pattern.simplified());
    }
    return filters;
}

namespace {

// Runs the dialog; the first filter is chosen. A quit request (logout,
// SIGTERM) cancels it, so that the window system can close the calculator
// and its state is saved.
bool RunFileDialog(QFileDialog& dialog, const QStringList& filters, std::string& path) {
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.first());
    std::unique_ptr<QSocketNotifier> quit;
    // A negative descriptor means there is nothing to watch. The notifier fires inside the event
    // loop that exec() runs.
    if (int fd = QuitRequestFd(); fd >= 0) {
        quit = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(quit.get(), &QSocketNotifier::activated, &dialog, [&] {
            // Nothing here reads the descriptor, so it stays readable and the notifier would fire
            // again and again if left enabled.
            quit->setEnabled(false);
            dialog.reject();
        });
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    QString file = dialog.selectedFiles().first();
    if (file.isEmpty())
        return false;
    path = QFile::encodeName(file).toStdString();
    return true;
}

} // namespace

bool AskForFile(QWidget* owner, const std::string& windowsFilter, std::string& path) {
    QStringList filters = QtFileFilters(windowsFilter);
    // Qt expects the filters in one string, separated by ";;".
    QFileDialog dialog(owner, QStringLiteral("Open"), QString(),
                       filters.join(QStringLiteral(";;")));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return RunFileDialog(dialog, filters, path);
}

bool AskForSaveFile(QWidget* owner, const std::string& windowsFilter,
                    const std::string& defaultExtension, std::string& path) {
    QStringList filters = QtFileFilters(windowsFilter);
    QFileDialog dialog(owner, QStringLiteral("Save As"), QString(),
                       filters.join(QStringLiteral(";;")));
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A file that exists is written over only after the dialog asked.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    // Without a suffix set, Qt leaves a name typed without an extension as it is.
    if (!defaultExtension.empty())
        dialog.setDefaultSuffix(FromAnsi(defaultExtension));
    return RunFileDialog(dialog, filters, path);
}
