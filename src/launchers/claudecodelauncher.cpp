#include "claudecodelauncher.h"

#include "claudelookup.h"
#include "launchnotes.h"
#include "paths.h"
#include "shellquote.h"
#include "terminal.h"
#include "usershell.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QtConcurrent>

#include <qcoro/qcorofuture.h>

namespace {

// Every folder made here, intermediate ones too, is private to the user, since
// a profile holds a login. Failures are left to Claude Code to report.
void createProfileFolder(const QString &path)
{
    QStringList missing;
    QString current = QDir::cleanPath(path);
    while (!QFileInfo::exists(current)) {
        missing.prepend(current);
        const QString parent = QFileInfo(current).path();
        if (parent == current)
            break;
        current = parent;
    }
    for (const QString &folder : std::as_const(missing)) {
        if (!QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return;
    }
}

}

QCoro::Task<std::optional<LaunchError>> launchClaudeCode(Account account, std::optional<QString> folder,
                                                         std::optional<QString> banner)
{
    if (account.configDir)
        createProfileFolder(*account.configDir);
    QFuture<std::optional<QString>> lookup = QtConcurrent::run([] { return findClaude(); });
    const std::optional<QString> claude = co_await lookup;
    const LaunchPrograms programs{claude, userShell()};
    const auto script = writeLaunchScript(launchScriptLines(account, folder, banner, programs));
    if (!script)
        co_return script.error();
    if (!openInTerminal(script.value())) {
        // Nothing will run it, so nothing will remove it either.
        QFile::remove(script.value());
        co_return LaunchError::noTerminal;
    }
    co_return std::nullopt;
}

namespace {

QCoro::Task<> launchOrBeep(Account account, std::optional<QString> folder, std::optional<QString> banner)
{
    QCoro::Task<std::optional<LaunchError>> launch = launchClaudeCode(account, folder, banner);
    const std::optional<LaunchError> error = co_await launch;
    LaunchNotes::instance().setNote(account.id, error ? launchFailureNote(*error) : QString());
    if (error)
        QApplication::beep();
}

}

QString launchFailureNote(LaunchError error)
{
    return error == LaunchError::noTerminal ? QStringLiteral("No terminal found: install one, or set TERMINAL.")
                                            : QString();
}

void openClaudeCode(const Account &account, const std::optional<QString> &folder, const std::optional<QString> &banner)
{
    launchOrBeep(account, folder, banner);
}

void openClaudeCodeInFolder(const Account &account)
{
    QFileDialog dialog;
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Not the app's own working folder, which means nothing to the user.
    dialog.setDirectory(QDir::homePath());
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Open with ") + account.name);
    dialog.setWindowTitle(QStringLiteral("Choose a project folder to open Claude Code in, using ") + account.name
                          + QLatin1Char('.'));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    openClaudeCode(account, dialog.selectedFiles().constFirst());
}

QString terminalCommand(const Account &account)
{
    if (!account.configDir)
        return QStringLiteral("env -u CLAUDE_CONFIG_DIR claude");
    // The tilde has to stand outside the quotes for the shell to expand it.
    QString folder = shellQuoted(homeAbbreviated(*account.configDir));
    folder.replace(QLatin1String("'~/"), QLatin1String("~/'"));
    return QStringLiteral("CLAUDE_CONFIG_DIR=") + folder + QStringLiteral(" claude");
}
