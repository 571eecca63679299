/*
 * Finds out over D-Bus whether the desktop prefers dark, and keeps the answer in dark_. Ask sends
 * the question without waiting; PrefersDark collects the reply within a time limit, tries the
 * older method if the newer is unknown, and marks the object settled. From then on late replies
 * and change signals pass through Set, which reports a real change to changed_. Ask belongs before
 * PrefersDark, which settles for the present value when no call is pending.
 */
#include "platform/qt/colour_scheme.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QTimer>

#include <sys/stat.h>

namespace {

const char kService[] = "org.freedesktop.portal.Desktop";
const char kPath[] = "/org/freedesktop/portal/desktop";
const char kInterface[] = "org.freedesktop.portal.Settings";
const char kGroup[] = "org.freedesktop.appearance";
const char kKey[] = "color-scheme";
const char kReadOne[] = "ReadOne";
const char kRead[] = "Read"; // the portals before ReadOne

// A path in a D-Bus address: the bytes outside the few that may stand as
// they are, as %XX.
QString EscapedForAddress(const QString& path) {
    QString out;
    // Works on UTF-8 bytes, not characters: a space becomes "%20", and "é" becomes "%c3%a9".
    for (unsigned char c : path.toUtf8()) {
        bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                     c == '-' || c == '_' || c == '/' || c == '.' || c == '\\' || c == '*';
        out += plain ? QString(QChar(c)) : QStringLiteral("%%1").arg(c, 2, 16, QChar('0'));
    }
    return out;
}

} // namespace

QString SessionBusAddress() {
    QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    // A variable that is set decides the matter: if it names autolaunch, the runtime directory is
    // not tried either.
    if (!address.isEmpty())
        return address.contains(QLatin1String("autolaunch:")) ? QString() : address;
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.startsWith(QLatin1Char('/')))
        return {};
    QString socket = runtime + QLatin1String("/bus");
    struct stat st;
    // Only an existing socket counts. With XDG_RUNTIME_DIR at /run/user/1000 the result is
    // "unix:path=/run/user/1000/bus".
    if (::stat(socket.toLocal8Bit().constData(), &st) != 0 || !S_ISSOCK(st.st_mode))
        return {};
    return QLatin1String("unix:path=") + EscapedForAddress(socket);
}

std::optional<ColourScheme> ColourSchemeOf(const QVariant& value) {
    QVariant v = value;
    // Each turn removes one variant wrapper. The bound ends the work on deeper nesting, and what
    // is then still wrapped fails the type tests below.
    for (int depth = 0; depth < 4 && v.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth)
        v = qvariant_cast<QDBusVariant>(v).variant();
    // Wide enough for every uint, so a large one cannot turn negative. Only 0 to 2 pass the range
    // test, which keeps the cast to the enum valid.
    qlonglong n;
    if (v.metaType() == QMetaType::fromType<uint>())
        n = v.toUInt();
    else if (v.metaType() == QMetaType::fromType<int>())
        n = v.toInt();
    else
        return std::nullopt;
    if (n < 0 || n > 2)
        return std::nullopt;
    return static_cast<ColourScheme>(n);
}

DesktopColourScheme::DesktopColourScheme(std::function<void(bool)> changed, int waitMs)
    : changed_(std::move(changed)), waitMs_(waitMs) {}

DesktopColourScheme::~DesktopColourScheme() {
    pending_.reset();
    if (bus_) {
        // Our handle goes before the name is released, because Qt closes a named connection only
        // when its last reference is gone.
        bus_.reset();
        QDBusConnection::disconnectFromBus(connectionName_);
    }
}

void DesktopColourScheme::Ask(const QString& address) {
    if (address.isEmpty() || bus_)
        return;
    // A connection of its own, so that nothing else of Qt's that talks to
    // the session bus is woken by it.
    connectionName_ = QStringLiteral("vexilo-colour-scheme");
    QDBusConnection bus = QDBusConnection::connectToBus(address, connectionName_);
    if (!bus.isConnected()) {
        // The name is given back and bus_ stays empty, so a later Ask can try again.
        QDBusConnection::disconnectFromBus(connectionName_);
        return;
    }
    bus_ = bus;
    // The time limit runs from here, so whatever the program does before PrefersDark already
    // counts towards it.
    pending_ = Send(QString::fromLatin1(kReadOne), waitMs_);
}

bool DesktopColourScheme::PrefersDark() {
    if (settled_ || !pending_) {
        settled_ = true;
        return dark_;
    }
    QDBusPendingCall call = *pending_;
    // Cleared before the wait, so that later calls return dark_ at once.
    pending_.reset();
    call.waitForFinished();
    QString method = QString::fromLatin1(kReadOne);
    Outcome outcome = Take(call, method);
    if (outcome == Outcome::TryRead) {
        method = QString::fromLatin1(kRead);
        QDBusPendingCall read = Send(method, waitMs_);
        read.waitForFinished();
        outcome = Take(read, method);
    }
    // Set only after Take: the caller gets this first answer as the return value, and changed_
    // must not report it as well.
    settled_ = true;
    if (outcome == Outcome::Late)
        AskWithoutLimit(method);
    // Listening costs a question to the bus (who owns the portal's name):
    // it waits until the program is up.
    QTimer::singleShot(0, this, [this] { Follow(); });
    return dark_;
}

QDBusPendingCall DesktopColourScheme::Send(const QString& method, int timeoutMs) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                       QString::fromLatin1(kInterface), method);
    message << QString::fromLatin1(kGroup) << QString::fromLatin1(kKey);
    return bus_->asyncCall(message, timeoutMs);
}

DesktopColourScheme::Outcome DesktopColourScheme::Take(const QDBusPendingCall& call,
                                                       const QString& method) {
    const QDBusMessage reply = call.reply();
    if (reply.type() == QDBusMessage::ReplyMessage) {
        const QList<QVariant> args = reply.arguments();
        std::optional<ColourScheme> scheme =
            args.isEmpty() ? std::nullopt : ColourSchemeOf(args.first());
        // A reply without a usable value counts as an answer too, and means not dark.
        Set(scheme == ColourScheme::PreferDark);
        return Outcome::Answered;
    }
    const QDBusError::ErrorType error = call.error().type();
    // Only ReadOne can lead to TryRead. An unknown Read ends as no preference, so the fallback
    // cannot go round in circles.
    if (error == QDBusError::UnknownMethod && method == QLatin1String(kReadOne))
        return Outcome::TryRead;
    if (error == QDBusError::NoReply || error == QDBusError::Timeout ||
        error == QDBusError::TimedOut)
        return Outcome::Late;
    // No portal, or one without the setting: no preference.
    Set(false);
    return Outcome::Answered;
}

void DesktopColourScheme::AskWithoutLimit(const QString& method) {
    // The watcher is a child of this object and goes with it. Inside its own signal it may only be
    // deleted later. If this call ends as Late too, dark_ keeps its value and nothing more is
    // asked.
    auto* watcher = new QDBusPendingCallWatcher(Send(method, -1), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, method] {
        watcher->deleteLater();
        if (Take(*watcher, method) == Outcome::TryRead)
            AskWithoutLimit(QString::fromLatin1(kRead));
    });
}

void DesktopColourScheme::Follow() {
    if (!bus_)
        return;
    // SLOT names the method by text, so a change to its parameters has to be repeated here; the
    // compiler will not notice a mismatch.
    bus_->connect(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                  QString::fromLatin1(kInterface), QStringLiteral("SettingChanged"), this,
                  SLOT(SettingChanged(QString, QString, QDBusVariant)));
}

void DesktopColourScheme::SettingChanged(const QString& group, const QString& key,
                                         const QDBusVariant& value) {
    // The signal also carries other settings, which must not touch dark_.
    if (group != QLatin1String(kGroup) || key != QLatin1String(kKey))
        return;
    Set(ColourSchemeOf(value.variant()) == ColourScheme::PreferDark);
}

// After construction dark_ is written only here. An unchanged value is silent, and before
// PrefersDark has answered a change is stored without a call.
void DesktopColourScheme::Set(bool dark) {
    if (dark == dark_)
        return;
    dark_ = dark;
    if (settled_ && changed_)
        changed_(dark);
}
