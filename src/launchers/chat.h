#pragma once

#include "account.h"

#include <QUrl>

// The chat web app's new-conversation page.
inline const QUrl chatNewConversationURL{QStringLiteral("https://claude.ai/new")};
// The chat web app's name as the buttons and menus show it.
inline const QString chatSiteName = QStringLiteral("Claude.ai");

// Opens the chat page in the account's Chrome profile when it names one and
// Chrome is installed, otherwise in the default browser. Reports nothing.
void openChat(const Account &account);
