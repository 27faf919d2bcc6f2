#include "chat.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace {

QString chromeProgram()
{
    for (const QString &name : {QStringLiteral("google-chrome-stable"), QStringLiteral("google-chrome")}) {
        const QString program = QStandardPaths::findExecutable(name);
        if (!program.isEmpty())
            return program;
    }
    return {};
}

}

void openChat(const Account &account)
{
    if (account.chromeProfile && !account.chromeProfile->isEmpty()) {
        const QString chrome = chromeProgram();
        if (!chrome.isEmpty()) {
            QProcess::startDetached(chrome, {QStringLiteral("--profile-directory=") + *account.chromeProfile,
                                             chatNewConversationURL.toString(QUrl::FullyEncoded)});
            return;
        }
    }
    QDesktopServices::openUrl(chatNewConversationURL);
}
