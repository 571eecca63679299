// vexilo-fake-portal [--no-read-one] [--delay MS] SCHEME: the desktop's
// settings portal on the session bus, as far as the calculator asks it, for
// the end-to-end scripts (which run on a private bus without a desktop).
//
// It owns org.freedesktop.portal.Desktop and answers the Settings
// interface's Read and ReadOne at /org/freedesktop/portal/desktop for the
// appearance setting color-scheme with SCHEME (0 no preference, 1 prefer
// dark, 2 prefer light) as the real portal does: ReadOne's value is the
// setting, Read's the setting wrapped in one more variant. --no-read-one
// answers only Read, as the portals before ReadOne did; --delay answers
// every call MS milliseconds late. A line on standard input with a new
// SCHEME changes the setting and sends SettingChanged. "ready" on standard
// output says that the name is owned.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

const char kPath[] = "/org/freedesktop/portal/desktop";
const char kSettings[] = "org.freedesktop.portal.Settings";
const char kAppearance[] = "org.freedesktop.appearance";
const char kColorScheme[] = "color-scheme";

class Settings : public QDBusVirtualObject {
  public:
    Settings(uint scheme, bool readOne, int delayMs)
        : scheme_(scheme), readOne_(readOne), delayMs_(delayMs) {}

    void Set(uint scheme) {
        scheme_ = scheme;
        QDBusMessage signal =
            QDBusMessage::createSignal(QString::fromLatin1(kPath), QString::fromLatin1(kSettings),
                                       QStringLiteral("SettingChanged"));
        signal << QString::fromLatin1(kAppearance) << QString::fromLatin1(kColorScheme)
               << QVariant::fromValue(QDBusVariant(scheme_));
        QDBusConnection::sessionBus().send(signal);
    }

    QString introspect(const QString&) const override {
        return QStringLiteral("<interface name=\"org.freedesktop.portal.Settings\">"
                              "<method name=\"Read\"><arg type=\"s\" direction=\"in\"/>"
                              "<arg type=\"s\" direction=\"in\"/>"
                              "<arg type=\"v\" direction=\"out\"/></method>"
                              "<method name=\"ReadOne\"><arg type=\"s\" direction=\"in\"/>"
                              "<arg type=\"s\" direction=\"in\"/>"
                              "<arg type=\"v\" direction=\"out\"/></method>"
                              "<signal name=\"SettingChanged\"><arg type=\"s\"/>"
                              "<arg type=\"s\"/><arg type=\"v\"/></signal>"
                              "</interface>");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != QLatin1String(kSettings))
            return false;
        const bool read = message.member() == QLatin1String("Read");
        const bool readOne = readOne_ && message.member() == QLatin1String("ReadOne");
        QDBusMessage reply;
        const QList<QVariant> args = message.arguments();
        if (!read && !readOne) {
            reply =
                message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                         QStringLiteral("no such method"));
        } else if (args.size() != 2 || args[0].toString() != QLatin1String(kAppearance) ||
                   args[1].toString() != QLatin1String(kColorScheme)) {
            reply =
                message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                         QStringLiteral("Requested setting not found"));
        } else {
            QVariant value = QVariant::fromValue(QDBusVariant(scheme_));
            if (read)
                value = QVariant::fromValue(QDBusVariant(value));
            reply = message.createReply(value);
        }
        QDBusConnection bus = connection;
        if (delayMs_ > 0)
            QTimer::singleShot(delayMs_, [bus, reply]() mutable { bus.send(reply); });
        else
            bus.send(reply);
        return true;
    }

  private:
    uint scheme_;
    bool readOne_;
    int delayMs_;
};

} // namespace

int main(int argc, char** argv) {
    bool readOne = true;
    int delayMs = 0;
    int i = 1;
    for (; i < argc - 1; ++i) {
        if (std::strcmp(argv[i], "--no-read-one") == 0)
            readOne = false;
        else if (std::strcmp(argv[i], "--delay") == 0 && i + 1 < argc - 1)
            delayMs = std::atoi(argv[++i]);
        else
            break;
    }
    if (i != argc - 1) {
        std::fprintf(stderr, "usage: vexilo-fake-portal [--no-read-one] [--delay MS] SCHEME\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    Settings settings(static_cast<uint>(std::atoi(argv[i])), readOne, delayMs);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.registerVirtualObject(QString::fromLatin1(kPath), &settings) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "vexilo-fake-portal: cannot serve on the session bus: %s\n",
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char line[64];
        ssize_t n = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (n <= 0) {
            input.setEnabled(false); // the end of input: keep serving
            return;
        }
        line[n] = '\0';
        settings.Set(static_cast<uint>(std::atoi(line)));
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
