#include "platform/qt/file_dialog.h"

#include "platform/qt/text.h"

#include <QFile>
#include <QFileDialog>

QStringList QtFileFilters(const std::string& windowsFilter) {
    QStringList filters;
    QStringList parts = FromAnsi(windowsFilter).split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i].trimmed();
        QString pattern = parts[i + 1].trimmed();
        if (pattern.isEmpty())
            break;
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

bool AskForFile(QWidget* owner, const std::string& windowsFilter, std::string& path) {
    QStringList filters = QtFileFilters(windowsFilter);
    QString selected = filters.isEmpty() ? QString() : filters.first();
    QString file = QFileDialog::getOpenFileName(owner, QStringLiteral("Open"), QString(),
                                                filters.join(QStringLiteral(";;")), &selected);
    if (file.isEmpty())
        return false;
    path = QFile::encodeName(file).toStdString();
    return true;
}
