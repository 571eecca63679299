#include "platform/qt/desktop_start.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler previousHandler = nullptr;
QString programName;
bool platformChosenByUser = false;
// What Qt said while it tried the platforms, in order.
struct HeldMessage {
    QtMsgType type;
    QString category;
    QString text;
};
QList<HeldMessage>* heldMessages = nullptr;

QString EnvironmentValue(const char* name) {
    return !qEnvironmentVariableIsEmpty(name)
               ? QStringLiteral("\"%1\"").arg(qEnvironmentVariable(name))
               : QStringLiteral("not set");
}

// Why no platform could be started, as a person can act on it.
QString Reason(const QString& fatalText) {
    if (platformChosenByUser) {
        QString reason =
            QStringLiteral("the Qt platform \"%1\" (QT_QPA_PLATFORM) cannot be started")
                .arg(qEnvironmentVariable("QT_QPA_PLATFORM"));
        QRegularExpression available(
            QStringLiteral("Available platform plugins are: ([^\\n]*?)\\.?\\s*$"));
        if (QRegularExpressionMatch m = available.match(fatalText); m.hasMatch())
            reason += QStringLiteral(" (available: %1)").arg(m.captured(1));
        return reason;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QStringLiteral("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    return QStringLiteral("no connection to the display (DISPLAY %1, WAYLAND_DISPLAY %2)")
        .arg(EnvironmentValue("DISPLAY"), EnvironmentValue("WAYLAND_DISPLAY"));
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // Qt would abort next, with a core dump and a text about reinstalling.
        std::fprintf(stderr, "%s: cannot open a window: %s\n", qPrintable(programName),
                     qPrintable(Reason(text)));
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (heldMessages)
        heldMessages->append(
            {type, QString::fromUtf8(context.category ? context.category : ""), text});
}

} // namespace

void ChooseQtPlatform() {
    platformChosenByUser = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (platformChosenByUser)
        return;
    // Wayland is tried only where a compositor may listen: its library
    // complains on standard error wherever it looks in vain.
    bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    bool wayland =
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_SOCKET") ||
        (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") &&
         QFileInfo::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1String("/wayland-0")));
    qputenv("QT_QPA_PLATFORM", x11 && wayland ? "xcb;wayland" : wayland ? "wayland" : "xcb");
}

void NameApplication(const DesktopIdentity& identity) {
    if (identity.name)
        QCoreApplication::setApplicationName(QString::fromUtf8(identity.name));
    if (identity.desktopFileName)
        QGuiApplication::setDesktopFileName(QString::fromUtf8(identity.desktopFileName));
}

QIcon ThemeWindowIcon(const DesktopIdentity& identity) {
    if (!identity.iconName)
        return {};
    // Where the desktop keeps icon themes, searched in the order icon themes are
    // looked up: the user's own data, then each system data directory.
    auto absolute = [](const QString& path) { return path.startsWith(QLatin1Char('/')); };
    QString home = qEnvironmentVariable("HOME");
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (!absolute(dataHome))
        dataHome = home + QLatin1String("/.local/share");
    QStringList dataDirs =
        qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (dataDirs.isEmpty())
        dataDirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    QStringList bases;
    if (absolute(home))
        bases << home + QLatin1String("/.icons");
    for (const QString& dir : QStringList{dataHome} + dataDirs)
        if (absolute(dir))
            bases << dir + QLatin1String("/icons");
    // The hicolor theme's images of fixed sizes, where a package installs a
    // program's icon, from the first directory that has any. Qt's theme
    // loader would read the theme's whole index first (thousands of lines),
    // which costs more than all the rest of the start.
    static const int kSizes[] = {16, 22, 24, 32, 48, 64, 96, 128, 256};
    QString name = QString::fromUtf8(identity.iconName);
    for (const QString& base : bases) {
        QIcon icon;
        for (int size : kSizes) {
            QString file =
                QStringLiteral("%1/hicolor/%2x%2/apps/%3.png").arg(base).arg(size).arg(name);
            if (QFileInfo::exists(file))
                icon.addFile(file, QSize(size, size));
        }
        if (!icon.isNull())
            return icon;
    }
    return {};
}

PlatformStartGuard::PlatformStartGuard(const char* argv0) {
    programName = QString::fromLocal8Bit(argv0 ? argv0 : "");
    programName = programName.mid(programName.lastIndexOf(QLatin1Char('/')) + 1);
    heldMessages = new QList<HeldMessage>;
    previousHandler = qInstallMessageHandler(HoldMessage);
}

PlatformStartGuard::~PlatformStartGuard() {
    qInstallMessageHandler(previousHandler);
    // A platform was started: the complaints of those tried before it are
    // no news. Everything else Qt said is said now.
    for (const HeldMessage& m : *heldMessages) {
        if (m.category.startsWith(QLatin1String("qt.qpa.")))
            continue;
        QByteArray category = m.category.toUtf8();
        QMessageLogContext context(nullptr, 0, nullptr,
                                   category.isEmpty() ? nullptr : category.constData());
        qt_message_output(m.type, context, m.text);
    }
    delete heldMessages;
    heldMessages = nullptr;
}
