// The desktop's colour scheme: where the session bus is looked for, how the
// portal's answers are read, and, on a private session bus with a small
// stand-in for the settings portal (tests/e2e/fake_portal.cpp), the answer,
// a late answer, an old portal without ReadOne and a change of the setting;
// on the Qt screen, the windows take the dark colours and hear of a change.
#include "platform/qt/colour_scheme.h"
#include "platform/qt/look.h"
#include "qt_fixture.h"

#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>

#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>
#include <fstream>

using namespace qttest;

namespace {

// Runs Qt's events until done() holds, for at most five seconds.
template <typename Done> bool Eventually(Done done) {
    // The condition is tested before the deadline, so one that already holds succeeds without
    // running any events. Callers must wrap the result in an expectation, since running out of
    // time only returns false.
    QDeadlineTimer deadline(5000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// An environment variable set for one test, and put back after it.
class ScopedEnv {
  public:
    // A null value unsets the variable for the scope. The name is kept as a pointer, not copied,
    // so it must outlive the object, as a string literal does.
    ScopedEnv(const char* name, const QByteArray* value) : name_(name) {
        // Whether the variable was set is kept apart from its value, because qgetenv gives an
        // empty array both for an unset variable and for an empty one.
        had_ = qEnvironmentVariableIsSet(name);
        old_ = qgetenv(name);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

  private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// A session bus of the test's own.
class PrivateBus {
  public:
    ~PrivateBus() {
        // The daemon runs until it is killed. Waiting for its end keeps the QProcess from being
        // destroyed while its child still runs.
        daemon_.kill();
        daemon_.waitForFinished();
    }
    // Returns false if the daemon is not installed, does not start or prints no address in time;
    // the fixtures then skip their tests instead of failing them.
    bool Start() {
        QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return false;
        // With --nofork the daemon stays the direct child of this QProcess, so that the
        // destructor's kill reaches it. The address it prints is the line read below.
        daemon_.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                               QStringLiteral("--print-address")});
        if (!daemon_.waitForStarted(5000))
            return false;
        QDeadlineTimer deadline(5000);
        // Output may arrive in pieces, so this waits in steps of 100 ms until a whole line is
        // there or five seconds have passed.
        while (!daemon_.canReadLine() && !deadline.hasExpired())
            daemon_.waitForReadyRead(100);
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        return !address_.isEmpty();
    }
    const QString& Address() const { return address_; }

  private:
    QProcess daemon_;
    QString address_;
};

// The stand-in for the settings portal on a bus.
class FakePortal {
  public:
    ~FakePortal() {
        portal_.kill();
        portal_.waitForFinished();
    }
    bool Start(const PrivateBus& bus, const QStringList& args) {
        // The private bus is named in the child's environment only; the test's own environment
        // stays as it was. The rest is inherited.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.Address());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        portal_.setProcessEnvironment(env);
        portal_.start(QStringLiteral(VEXILO_FAKE_PORTAL), args);
        if (!portal_.waitForStarted(5000))
            return false;
        QDeadlineTimer deadline(10000);
        while (!portal_.canReadLine() && !deadline.hasExpired())
            portal_.waitForReadyRead(100);
        // The portal's first line must be "ready". After a timeout the text read differs from it
        // and Start returns false, so a test does not go on with a portal that has not reported
        // itself.
        return portal_.readLine().trimmed() == "ready";
    }
    // Changes the setting (and sends SettingChanged).
    void Set(int scheme) {
        // The newline ends the number: Set(2) writes "2" and a line end. The wait below pushes the
        // bytes out without the event loop having to run.
        portal_.write(QByteArray::number(scheme) + '\n');
        portal_.waitForBytesWritten(1000);
    }

  private:
    QProcess portal_;
};

class ColourSchemeOnABus : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        if (!bus.Start())
            GTEST_SKIP() << "no dbus-daemon (scripts/install-deps.sh installs it)";
    }
    // As a member of the fixture, the bus outlives the portals and schemes, which are locals of
    // the test bodies.
    PrivateBus bus;
};

TEST(ColourScheme, TheSessionBusIsTheOneTheSessionNamesOrTheUsersSocket) {
    // The process id keeps runs at the same time apart, and the space in the name makes the
    // expected address need its %20 escape.
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("vexilo-bus " + std::to_string(::getpid())))
            .string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/with socket");
    std::filesystem::create_directories(dir + "/with file");
    std::filesystem::create_directories(dir + "/empty");
    std::ofstream(dir + "/with file/bus") << "not a socket";
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string socketPath = dir + "/with socket/bus";
    // The strict comparison leaves room for the terminating zero that strcpy writes into the fixed
    // array.
    ASSERT_LT(socketPath.size(), sizeof addr.sun_path);
    std::strcpy(addr.sun_path, socketPath.c_str());
    // Binding alone creates the socket file. Nothing listens on it, so the lookup has to accept
    // the path by its kind, not by connecting.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

    const struct {
        const char* address; // DBUS_SESSION_BUS_ADDRESS, nullptr: not set
        std::string runtime; // XDG_RUNTIME_DIR
        QString expected;
    } cases[] = {
        {"unix:path=/run/user/1000/bus", dir + "/with socket",
         QStringLiteral("unix:path=/run/user/1000/bus")},
        {"unix:abstract=/tmp/dbus-x,guid=1", "",
         QStringLiteral("unix:abstract=/tmp/dbus-x,guid=1")},
        // No bus is launched to ask for a colour.
        {"autolaunch:", dir + "/with socket", QString()},
        {nullptr, dir + "/with socket",
         QStringLiteral("unix:path=") + QString::fromStdString(dir).replace(' ', "%20") +
             QStringLiteral("/with%20socket/bus")},
        {nullptr, dir + "/with file", QString()},
        {nullptr, dir + "/empty", QString()},
        {nullptr, "", QString()},
        {nullptr, "relative", QString()},
    };
    for (const auto& c : cases) {
        QByteArray address(c.address ? c.address : "");
        QByteArray runtime = QByteArray::fromStdString(c.runtime);
        // Both variables are put back at the end of each pass, so no case sees the values of the
        // one before. An empty runtime string stands for an unset variable, not for one set to
        // nothing.
        ScopedEnv a("DBUS_SESSION_BUS_ADDRESS", c.address ? &address : nullptr);
        ScopedEnv r("XDG_RUNTIME_DIR", c.runtime.empty() ? nullptr : &runtime);
        EXPECT_EQ(SessionBusAddress(), c.expected)
            << (c.address ? c.address : "(unset)") << " " << c.runtime;
    }
    ::close(fd);
    std::filesystem::remove_all(dir);
}

TEST(ColourScheme, TheSettingIsReadFromItsVariants) {
    // Wraps a value in one D-Bus variant layer; v(v(1u)) therefore has two layers, and both forms
    // must give PreferDark.
    auto v = [](const QVariant& x) { return QVariant::fromValue(QDBusVariant(x)); };
    const struct {
        QVariant value;
        std::optional<ColourScheme> expected;
    } cases[] = {
        {v(1u), ColourScheme::PreferDark},    // ReadOne
        {v(v(1u)), ColourScheme::PreferDark}, // Read
        {v(v(0u)), ColourScheme::NoPreference},
        {v(2u), ColourScheme::PreferLight},
        {v(1), ColourScheme::PreferDark},                 // a signed number
        {QVariant(1u), ColourScheme::PreferDark},         // no variant at all
        {v(3u), std::nullopt},                            // a value yet to come
        {v(QStringLiteral("prefer-dark")), std::nullopt}, // not a number
        {v(QStringLiteral("1")), std::nullopt},
        {QVariant(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColourSchemeOf(c.value), c.expected) << c.value.typeName();
}

TEST_F(ColourSchemeOnABus, ThePortalsAnswerDecides) {
    const struct {
        QStringList portal; // its arguments; empty: no portal on the bus
        bool dark;
    } cases[] = {
        {{QStringLiteral("1")}, true},
        {{QStringLiteral("0")}, false},
        {{QStringLiteral("2")}, false},
        // A portal before ReadOne answers Read.
        {{QStringLiteral("--no-read-one"), QStringLiteral("1")}, true},
        {{QStringLiteral("--no-read-one"), QStringLiteral("0")}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        // The portal lives for one pass: its destructor ends it before the next case starts
        // another on the same bus. The scheme, declared later, is destroyed first.
        FakePortal portal;
        if (!c.portal.isEmpty()) {
            ASSERT_TRUE(portal.Start(bus, c.portal));
        }
        int changes = 0;
        // The limit is long: this is about the answer, not the time.
        DesktopColourScheme scheme([&](bool) { ++changes; }, 5000);
        scheme.Ask(bus.Address());
        EXPECT_EQ(scheme.PrefersDark(), c.dark) << c.portal.join(' ').toStdString();
        // An answer within the limit is read through PrefersDark once Ask returns; the callback is
        // kept for later changes and must not run for it.
        EXPECT_EQ(changes, 0);
    }
}

TEST_F(ColourSchemeOnABus, ALateAnswerArrivesAsAChange) {
    FakePortal portal;
    ASSERT_TRUE(
        portal.Start(bus, {QStringLiteral("--delay"), QStringLiteral("500"), QStringLiteral("1")}));
    std::vector<bool> changes;
    // The portal's delay of 500 is ten times this limit of 50, so Ask returns without the answer,
    // which then comes through the callback while Eventually runs the event loop.
    DesktopColourScheme scheme([&](bool dark) { changes.push_back(dark); }, 50);
    scheme.Ask(bus.Address());
    EXPECT_FALSE(scheme.PrefersDark()) << "no answer within the limit: light meanwhile";
    EXPECT_TRUE(Eventually([&] { return !changes.empty(); }));
    EXPECT_EQ(changes, std::vector<bool>{true});
    EXPECT_TRUE(scheme.PrefersDark());
}

TEST_F(ColourSchemeOnABus, AChangeOfTheSettingIsFollowed) {
    FakePortal portal;
    ASSERT_TRUE(portal.Start(bus, {QStringLiteral("0")}));
    std::vector<bool> changes;
    DesktopColourScheme scheme([&](bool dark) { changes.push_back(dark); }, 5000);
    scheme.Ask(bus.Address());
    ASSERT_FALSE(scheme.PrefersDark());
    // The signal is listened to from the first turn of the event loop on.
    QCoreApplication::processEvents();
    portal.Set(1);
    // Waiting for the first change before setting the next value keeps the two apart, so the final
    // list shows their order: 1 gives true, then 2 gives false.
    EXPECT_TRUE(Eventually([&] { return changes.size() == 1; }));
    portal.Set(2);
    EXPECT_TRUE(Eventually([&] { return changes.size() == 2; }));
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

class DarkDesktop : public QtScreenTest {
  protected:
    void SetUp() override {
        QtScreenTest::SetUp();
        if (!bus.Start())
            GTEST_SKIP() << "no dbus-daemon (scripts/install-deps.sh installs it)";
    }
    PrivateBus bus;
};

TEST_F(DarkDesktop, TheWindowsTakeTheDarkColoursAndHearOfAChange) {
    FakePortal portal;
    ASSERT_TRUE(portal.Start(bus, {QStringLiteral("1")}));
    QByteArray address = bus.Address().toUtf8();
    // FollowDesktopColourScheme takes no address, so the variable must name the private bus before
    // the call.
    ScopedEnv env("DBUS_SESSION_BUS_ADDRESS", &address);
    screen->FollowDesktopColourScheme();
    HWND w = CreateTestWindow();
    ASSERT_NE(w, nullptr);
    TopWindow* top = screen->TopOf(w);
    ASSERT_NE(top, nullptr);
    const QColor darkFace = LookPalette(top->ThreeD(), true).color(QPalette::Window);
    const QColor lightFace = LookPalette(top->ThreeD(), false).color(QPalette::Window);
    // If the two faces were equal, the waits below would hold without any change of colours.
    ASSERT_NE(darkFace, lightFace);
    EXPECT_TRUE(Eventually([&] { return top->palette().color(QPalette::Window) == darkFace; }));
    EXPECT_EQ(QApplication::palette(), LookPalette(true, true)) << "menus, help";
    // Empties the queue, so that a WM_SYSCOLORCHANGE found at the end comes from the change to 0
    // and not from the start in dark.
    DropQueue();

    QCoreApplication::processEvents();
    portal.Set(0);
    EXPECT_TRUE(Eventually([&] { return top->palette().color(QPalette::Window) == lightFace; }));
    std::vector<MSG> queue = TakeQueue();
    EXPECT_TRUE(std::any_of(queue.begin(), queue.end(), [&](const MSG& m) {
        return m.hwnd == w && m.message == WM_SYSCOLORCHANGE;
    })) << "the window hears that the system colours changed";
}

TEST(DarkLook, HasTheStructureOfTheLightLookAndReadableText) {
    // The contrast of two colours as the accessibility guidelines count it.
    auto luminance = [](const QColor& c) {
        // Undoes the sRGB encoding of a channel between 0 and 1: linear near black, a power curve
        // above. The weights below add up to 1, so white has luminance 1 and black 0.
        auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    auto contrast = [&](const QColor& a, const QColor& b) {
        double la = luminance(a), lb = luminance(b);
        // The lighter colour goes on top, so the order of the arguments does not matter. Black on
        // white gives 1.05 / 0.05 = 21, and equal colours give 1.
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    for (bool threeD : {true, false}) {
        QPalette light = LookPalette(threeD, false), dark = LookPalette(threeD, true);
        auto c = [](const QPalette& p, QPalette::ColorRole r,
                    QPalette::ColorGroup g = QPalette::Active) { return p.color(g, r); };
        // Each text role is paired with the background it is drawn on. The bound of 4.5 is the
        // guidelines' minimum for text of normal size.
        for (auto [text, on] : {std::pair{QPalette::WindowText, QPalette::Window},
                                {QPalette::ButtonText, QPalette::Button},
                                {QPalette::Text, QPalette::Base},
                                {QPalette::HighlightedText, QPalette::Highlight}})
            EXPECT_GE(contrast(c(dark, text), c(dark, on)), 4.5) << threeD << " " << text;
        // Dark: light text on dark faces.
        EXPECT_GT(c(dark, QPalette::WindowText).lightness(), c(dark, QPalette::Window).lightness());
        EXPECT_LT(c(light, QPalette::WindowText).lightness(),
                  c(light, QPalette::Window).lightness());
        // The same order of edges and faces in both: highlight edge, face,
        // shadow edge; the window behind the boxes; gray text between the
        // face and the text.
        for (const QPalette& p : {light, dark}) {
            EXPECT_GT(c(p, QPalette::Light).lightness(), c(p, QPalette::Button).lightness());
            EXPECT_GT(c(p, QPalette::Button).lightness(), c(p, QPalette::Dark).lightness());
            // Dark and Shadow may be equal, unlike the steps above, which must differ.
            EXPECT_GE(c(p, QPalette::Dark).lightness(), c(p, QPalette::Shadow).lightness());
            int gray = c(p, QPalette::WindowText, QPalette::Disabled).lightness();
            int face = c(p, QPalette::Button).lightness();
            int text = c(p, QPalette::ButtonText).lightness();
            // The first half fits the dark look, where text is lighter than the face, and the
            // second the light look. Both are strict, so disabled text can match neither the face
            // nor the normal text.
            EXPECT_TRUE((face < gray && gray < text) || (text < gray && gray < face));
        }
        // The window takes the button face in the 3-D look and the background of the text fields
        // in the flat one.
        EXPECT_EQ(c(dark, QPalette::Window),
                  threeD ? c(dark, QPalette::Button) : c(dark, QPalette::Base));
    }
}

} // namespace
