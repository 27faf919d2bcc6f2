#include "settingsview.h"

#include "paths.h"
#include "usageclient.h"

namespace SettingsView {

Account newAccount()
{
    return Account{QUuid::createUuid(), QString(), QString(), normalizedPath(QStringLiteral("~/.claude-new")),
                   std::nullopt};
}

std::optional<QUrl> supportURL(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QString footnote()
{
    return QStringLiteral("Read-only: each refresh reads Claude Code's own login file for that profile and "
                          "sends it only to ")
        + usageServiceHost + QStringLiteral(". Quotaring never stores, refreshes or overwrites tokens.");
}

std::optional<QString> hotkeyNote(HotKeyStatus::State state)
{
    switch (state) {
    case HotKeyStatus::State::taken:
        return QStringLiteral("Another program uses Ctrl+Alt+T (often the desktop's terminal shortcut). Free it in "
                              "the desktop's keyboard settings, then switch this on again, or add a shortcut "
                              "there of your own that runs the command quotaring: it opens this panel.");
    case HotKeyStatus::State::unsupported:
        return QStringLiteral("Ctrl+Alt+T works only in X11 sessions, not under Wayland.");
    case HotKeyStatus::State::off:
    case HotKeyStatus::State::working:
        break;
    }
    return std::nullopt;
}

QString trayHint(bool hotkeyWorks)
{
    return QStringLiteral("Can't see Quotaring? GNOME shows tray icons only with the AppIndicator extension "
                          "(gnome-shell-extension-appindicator); other desktops show them in their system tray.")
        + (hotkeyWorks ? QStringLiteral(" Or press Ctrl+Alt+T.") : QString());
}

QString loginFailureNote(const QString &reason)
{
    return QStringLiteral("Couldn't change login item: ") + reason;
}

}
