#pragma once

#include "account.h"
#include "hotkeystatus.h"

#include <QString>
#include <QUrl>

#include <optional>

// The donation page that the support card opens. Empty: no page, no card.
inline const QString donationPageURL;

// The rules of the settings screen that need no window.
namespace SettingsView {

// The account that "Add Account…" opens the editor on: a new id, no name, no
// badge, the folder ~/.claude-new.
Account newAccount();

// The donation page's address as a URL, when it parses with the scheme "https"
// and has a host; nothing otherwise.
std::optional<QUrl> supportURL(const QString &address);

// The read-only footnote, naming the usage service's host.
QString footnote();

// The note under the launch-at-login toggle after a failed change.
QString loginFailureNote(const QString &reason);

// The note under the hot key toggle: why the key does nothing; nothing while
// it works or is off.
std::optional<QString> hotkeyNote(HotKeyStatus::State state);

// Where to look for the tray icon, and the hot key while it works.
QString trayHint(bool hotkeyWorks);

}
