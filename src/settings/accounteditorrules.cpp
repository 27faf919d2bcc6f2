#include "accounteditorrules.h"

#include "accountstore.h"
#include "firstcharacter.h"
#include "paths.h"
#include "trimmed.h"

#include <QDir>

namespace {

bool isWhiteSpace(QChar character)
{
    return character == QLatin1Char('\t') || character.category() == QChar::Separator_Space;
}

// Letters, marks and digits, as the platform's alphanumeric set has them.
bool isAlphanumeric(char32_t codePoint)
{
    switch (QChar::category(codePoint)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return QChar::isLetterOrNumber(codePoint);
    }
}

}

AccountEditorState AccountEditorState::starting(const Account &draft)
{
    AccountEditorState state;
    state.name = draft.name;
    state.badge = draft.badge;
    state.useDefaultProfile = !draft.configDir.has_value();
    state.folder = draft.configDir ? homeAbbreviated(*draft.configDir) : QStringLiteral("~/.claude-");
    state.chromeProfile = draft.chromeProfile.value_or(QString());
    state.storedFolder = draft.configDir;
    return state;
}

namespace AccountEditorRules {

QString trimmedWhiteSpace(const QString &text)
{
    return trimmedBy(text, isWhiteSpace);
}

QString slug(const QString &name)
{
    QStringList pieces;
    QString piece;
    for (const char32_t codePoint : name.toLower().toUcs4()) {
        if (isAlphanumeric(codePoint)) {
            piece += QString::fromUcs4(&codePoint, 1);
        } else if (!piece.isEmpty()) {
            pieces.append(piece);
            piece.clear();
        }
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    return pieces.join(QLatin1Char('-'));
}

QString badgeFromName(const QString &name)
{
    return firstCharacter(name).toUpper();
}

void nameChanged(AccountEditorState &state, const QString &name, bool isNew)
{
    state.name = name;
    if (!isNew)
        return;
    if (!state.useDefaultProfile) {
        const QString suffix = slug(name);
        if (!suffix.isEmpty())
            state.folder = QStringLiteral("~/.claude-") + suffix;
    }
    state.badge = badgeFromName(name);
}

void badgeChanged(AccountEditorState &state, const QString &badge)
{
    state.badge = characterCount(badge) > 3 ? leadingCharacters(badge, 3) : badge;
}

std::optional<QString> resolvedFolder(const AccountEditorState &state)
{
    if (state.useDefaultProfile)
        return std::nullopt;
    if (state.storedFolder && state.folder == homeAbbreviated(*state.storedFolder))
        return state.storedFolder;
    return normalizedPath(state.folder);
}

bool isDefaultFolder(const AccountEditorState &state)
{
    const std::optional<QString> folder = resolvedFolder(state);
    return folder && sameProfileFolder(*folder, QDir::homePath() + QStringLiteral("/.claude"));
}

std::optional<Account> folderUser(const AccountEditorState &state, const AccountStore &store, const Account &draft)
{
    return store.accountUsingConfigDir(resolvedFolder(state), draft.id);
}

bool canSave(const AccountEditorState &state, const AccountStore &store, const Account &draft)
{
    if (trimmedWhiteSpace(state.name).isEmpty())
        return false;
    if (folderUser(state, store, draft))
        return false;
    if (isDefaultFolder(state))
        return false;
    if (state.useDefaultProfile)
        return true;
    const QString folder = resolvedFolder(state).value_or(QString());
    return folder.startsWith(QLatin1Char('/')) && characterCount(folder) > characterCount(QDir::homePath()) + 1;
}

Account savedAccount(const AccountEditorState &state, const Account &draft)
{
    Account account = draft;
    account.name = trimmedWhiteSpace(state.name);
    account.badge = trimmedWhiteSpace(state.badge);
    if (account.badge.isEmpty())
        account.badge = badgeFromName(account.name);
    account.configDir = resolvedFolder(state);
    account.chromeProfile = state.chromeProfile.isEmpty() ? std::nullopt : std::optional(state.chromeProfile);
    return account;
}

}
