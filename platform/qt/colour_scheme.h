// The desktop's colour scheme: the freedesktop appearance setting
// "color-scheme" (0 no preference, 1 prefer dark, 2 prefer light), which the
// desktop portal's Settings interface gives on the session bus. The program
// loads no platform theme (the theme plugins cost more than the rest of the
// start), so it asks the portal itself.
//
// The question goes out as soon as the application exists; the answer is
// waited for only when it is needed, when the first window is made, and only
// for a short time. Without a session bus nothing is sent at all. A portal
// that is too slow (one that the bus starts for this question) is asked once
// more without a limit, and its answer recolours the windows already up;
// later changes of the setting (the portal's SettingChanged signal) do the
// same.
#pragma once

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QDBusMessage;
class QDBusVariant;
class QVariant;

enum class ColourScheme { NoPreference = 0, PreferDark = 1, PreferLight = 2 };

// The address of the session bus: DBUS_SESSION_BUS_ADDRESS, else the user's
// bus socket in XDG_RUNTIME_DIR; empty where there is none. An address that
// would have a bus launched counts as none: a colour is not worth a daemon.
QString SessionBusAddress();

// The colour scheme in the value of a reply of the portal's ReadOne (the
// setting in a variant) or Read (in two); nothing for anything else.
std::optional<ColourScheme> ColourSchemeOf(const QVariant& value);

class DesktopColourScheme : public QObject {
    Q_OBJECT
  public:
    // How long the first window waits for the answer. A running portal
    // answers within a millisecond; one that the bus has to start first
    // takes longer.
    static constexpr int kWaitMs = 100;

    // changed(dark) is called when an answer that came late, or a change of
    // the setting, turns the preference for dark on or off. waitMs: the
    // longest wait for the answer.
    explicit DesktopColourScheme(std::function<void(bool)> changed, int waitMs = kWaitMs);
    ~DesktopColourScheme() override;

    // Sends the question to the portal on the bus at address (nothing for
    // an empty address or a bus that cannot be reached).
    void Ask(const QString& address);
    // Whether the desktop prefers a dark colour scheme; while the answer is
    // out, waits for it up to the limit.
    bool PrefersDark();

  private slots:
    void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

  private:
    enum class Outcome { Answered, TryRead, Late };

    QDBusPendingCall Send(const QString& method, int timeoutMs);
    // Takes the reply of a finished call of method.
    Outcome Take(const QDBusPendingCall& call, const QString& method);
    void AskWithoutLimit(const QString& method);
    void Follow();
    void Set(bool dark);

    std::function<void(bool)> changed_;
    int waitMs_;
    QString connectionName_;
    std::optional<QDBusConnection> bus_;
    std::optional<QDBusPendingCall> pending_;
    bool dark_ = false;
    bool settled_ = false; // PrefersDark has answered
};
