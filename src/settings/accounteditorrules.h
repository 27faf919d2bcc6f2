#pragma once

#include "account.h"
#include "chromeprofiles.h"

#include <QList>
#include <QString>

#include <optional>

class AccountStore;

// What the account editor shows and edits: the view state it starts from and
// the rules over it, apart from any window.
struct AccountEditorState {
    QString name;
    QString badge;
    bool useDefaultProfile = false;
    QString folder;                  // as typed, usually beginning with ~/
    QString chromeProfile;           // empty: the default browser
    QList<ChromeProfiles::Profile> chromeProfiles;
    std::optional<bool> signedIn;    // absent while a login check is pending
    bool confirmRemove = false;
    // The draft's profile folder exactly as stored: while `folder` still shows
    // it, it is kept as it is, even where typing it would trim it.
    std::optional<QString> storedFolder;

    // How the editor starts on an account.
    static AccountEditorState starting(const Account &draft);
};

namespace AccountEditorRules {

// The text without the Unicode space separators and tabs at either end; line breaks stay.
QString trimmedWhiteSpace(const QString &text);

// A folder name suffix from an account name: lower-cased, split at every
// character that is not a letter, mark or digit, joined with "-".
QString slug(const QString &name);

// The first character of the name, upper-cased; empty for an empty name.
QString badgeFromName(const QString &name);

// What a name edit does: for a new account, the folder suggested from the
// name (unless the default profile is chosen or the slug is empty) and the
// badge from its first character. An existing account's name changes alone.
void nameChanged(AccountEditorState &state, const QString &name, bool isNew);

// A badge longer than 3 characters keeps its first 3.
void badgeChanged(AccountEditorState &state, const QString &badge);

// The profile folder the account would use; absent for the default profile.
std::optional<QString> resolvedFolder(const AccountEditorState &state);
// Claude Code's own default folder typed as a path.
bool isDefaultFolder(const AccountEditorState &state);

// The account other than the draft that already uses the resolved folder.
std::optional<Account> folderUser(const AccountEditorState &state, const AccountStore &store, const Account &draft);

bool canSave(const AccountEditorState &state, const AccountStore &store, const Account &draft);

// The account as saved: the draft with the edited values, trimmed.
Account savedAccount(const AccountEditorState &state, const Account &draft);

}
