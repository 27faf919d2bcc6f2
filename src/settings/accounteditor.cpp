/*
 * Backs the form that adds or edits one account. open loads a draft into m_state, the setters
 * change that state through edit, and the AccountEditorRules functions judge whether it can be
 * saved. When the resolved folder changes, checkSignIn looks for a login on another thread and
 * keeps the answer only if no newer check has begun. Saving, cancelling and removing leave through
 * navigate, which sets m_left so that a further action on a form already left does nothing.
 */
#include "accounteditor.h"

#include "chat.h"
#include "claudecodelauncher.h"
#include "credentials.h"
#include "paths.h"

#include <QtConcurrent>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotimer.h>

using namespace AccountEditorRules;

namespace {

// The check's key: the resolved folder, or this for the default profile.
QString checkKey(const AccountEditorState &state)
{
    return resolvedFolder(state).value_or(QStringLiteral("<default>"));
}

}

AccountEditor::AccountEditor(QObject *parent)
    : QObject(parent), m_credentialCheck(hasCredential)
{
}

void AccountEditor::setStore(AccountStore *store)
{
    // Drops the old store's connections to this editor, so that its account changes no longer
    // refresh the form.
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    // Another account taking or freeing the folder changes the status line.
    if (m_store)
        connect(m_store, &AccountStore::accountsChanged, this, &AccountEditor::changed);
    emit storeChanged();
    emit changed();
}

void AccountEditor::setDock(DockNavigation *dock)
{
    m_dock = dock;
    emit dockChanged();
}

void AccountEditor::componentComplete()
{
    // QML calls this once the properties are assigned, so the dock is known by now. Setting a dock
    // later doesn't open its draft.
    if (m_dock && m_dock->screen().kind() == Screen::Kind::edit)
        open(m_dock->screen().account(), m_dock->screen().isNew());
}

void AccountEditor::open(const Account &draft, bool isNew)
{
    m_draft = draft;
    m_isNew = isNew;
    m_state = AccountEditorState::starting(draft);
    // Comes after the line above, which replaces the whole state and would wipe the loaded
    // profiles.
    m_state.chromeProfiles = ChromeProfiles::load();
    // From here on a change of folder starts a check; edits made before a draft is open don't.
    m_opened = true;
    emit changed();
    emit chromeProfilesChanged();
    checkSignIn();
}

QString AccountEditor::title() const
{
    return m_isNew ? QStringLiteral("Add Account") : QStringLiteral("Edit Account");
}

QString AccountEditor::saveTitle() const
{
    return m_isNew ? QStringLiteral("Add") : QStringLiteral("Save");
}

void AccountEditor::edit(const std::function<void()> &change)
{
    // Compares the resolved folder before and after instead of watching particular fields.
    // Whichever field moves the folder starts a check, and an edit that leaves it alone, such as
    // one of the badge text, keeps the known answer.
    const QString keyBefore = checkKey(m_state);
    // Runs before edit returns, which is why the setters can capture their arguments by reference.
    change();
    emit changed();
    if (m_opened && checkKey(m_state) != keyBefore)
        checkSignIn();
}

void AccountEditor::setName(const QString &name)
{
    edit([&] { nameChanged(m_state, name, m_isNew); });
}

void AccountEditor::setBadge(const QString &badge)
{
    edit([&] { badgeChanged(m_state, badge); });
}

void AccountEditor::setUseDefaultProfile(bool useDefault)
{
    edit([&] { m_state.useDefaultProfile = useDefault; });
}

void AccountEditor::setFolder(const QString &folder)
{
    edit([&] { m_state.folder = folder; });
}

void AccountEditor::setChromeProfile(const QString &profile)
{
    edit([&] { m_state.chromeProfile = profile; });
}

QVariantList AccountEditor::chromeProfileOptions() const
{
    // The empty value stands for no particular Chrome profile and comes first in the list.
    QVariantList options{QVariantMap{{"title", QStringLiteral("Default browser")}, {"value", QString()}}};
    for (const ChromeProfiles::Profile &profile : m_state.chromeProfiles)
        options.append(QVariantMap{{"title", profile.title}, {"value", profile.id}});
    return options;
}

QString AccountEditor::chromeProfileTitle() const
{
    for (const QVariant &option : chromeProfileOptions()) {
        const QVariantMap item = option.toMap();
        if (canonicallyEqual(item.value("value").toString(), m_state.chromeProfile))
            return item.value("title").toString();
    }
    // A stored profile Chrome no longer lists stays chosen until another is picked.
    return m_state.chromeProfile;
}

AccountEditor::FolderStatus AccountEditor::folderStatus() const
{
    // Tested in the same order as in folderStatusText, so that the status and its text agree; a
    // folder taken by another account comes before the default folder. Keychain is the remaining
    // case, for which that text is empty.
    if (m_store && folderUser(m_state, *m_store, m_draft))
        return FolderStatus::UsedBy;
    if (isDefaultFolder(m_state))
        return FolderStatus::DefaultFolder;
    return FolderStatus::Keychain;
}

QString AccountEditor::folderStatusText() const
{
    if (m_store) {
        if (const std::optional<Account> user = folderUser(m_state, *m_store, m_draft))
            return QStringLiteral("Already used by \u201C") + user->name
                 + QStringLiteral("\u201D. Each account needs its own folder.");
    }
    if (isDefaultFolder(m_state))
        return QStringLiteral("That's Claude Code's default folder \u2014 switch on the toggle above instead.");
    return {};
}

AccountEditor::SignInStatus AccountEditor::signInStatus() const
{
    // No value means that a check is still under way, which is different from a check that found
    // no login.
    if (!m_state.signedIn)
        return SignInStatus::Checking;
    return *m_state.signedIn ? SignInStatus::SignedIn : SignInStatus::NotSignedIn;
}

QString AccountEditor::signInText() const
{
    if (!m_state.signedIn)
        return QStringLiteral("Checking\u2026");
    return *m_state.signedIn ? QStringLiteral("Signed in \u2014 login found in the profile folder")
                             : QStringLiteral("Not signed in yet \u2014 you can sign in after saving");
}

QString AccountEditor::loginFileText() const
{
    return QStringLiteral("Login file: ") + homeAbbreviated(credentialsFilePath(resolvedFolder(m_state)));
}

bool AccountEditor::canSave() const
{
    // Without a store there are no accounts to compare the folder with, so saving is refused.
    return m_store && AccountEditorRules::canSave(m_state, *m_store, m_draft);
}

QString AccountEditor::removeTitle() const
{
    return QStringLiteral("Remove ") + m_draft.name + QStringLiteral(" from Quotaring?");
}

QString AccountEditor::removeMessage() const
{
    return QStringLiteral("Only Quotaring forgets it. The Claude Code login in the profile folder is not touched.");
}

QString AccountEditor::browserTitle() const
{
    return chatSiteName + QStringLiteral(" in browser");
}

QString AccountEditor::browserHelp() const
{
    return QStringLiteral("\u201COpen ") + chatSiteName
         + QStringLiteral("\u201D will use this Chrome profile, so each account stays logged in separately.");
}

void AccountEditor::navigate(Screen::Kind kind)
{
    // Set before the screen changes, so a save, cancel or remove that comes in during or after the
    // change finds the form already left.
    m_left = true;
    if (m_dock)
        m_dock->setScreen(Screen(kind));
}

void AccountEditor::save()
{
    // canSave is asked again here, as the accounts may have changed since the button was last
    // updated.
    if (m_left || !m_store || !canSave())
        return;
    const Account account = savedAccount(m_state, m_draft);
    if (m_isNew) {
        // True only when a check has finished and found no login. While one is still under way
        // signedIn has no value, the comparison is false, and Claude Code isn't opened.
        const bool signInAfterwards = m_state.signedIn == false;
        m_store->addAccount(account);
        navigate(Screen::Kind::main);
        if (signInAfterwards)
            openClaudeCode(account);
        return;
    }
    // An edited account returns to the settings screen, where a new one goes to the main screen;
    // cancel makes the same distinction.
    m_store->updateAccount(account);
    navigate(Screen::Kind::settings);
}

void AccountEditor::cancel()
{
    if (m_left)
        return;
    navigate(m_isNew ? Screen::Kind::main : Screen::Kind::settings);
}

void AccountEditor::askRemove()
{
    m_state.confirmRemove = true;
    emit changed();
}

void AccountEditor::remove()
{
    // The question is closed even when the form has already been left; only the removal and the
    // navigation are skipped then.
    m_state.confirmRemove = false;
    emit changed();
    if (m_left)
        return;
    // Goes by the id of the draft, so unsaved edits in the form don't affect which account is
    // removed.
    if (m_store)
        m_store->removeAccount(m_draft.id);
    navigate(Screen::Kind::settings);
}

void AccountEditor::keep()
{
    m_state.confirmRemove = false;
    emit changed();
}

void AccountEditor::setSignedIn(std::optional<bool> signedIn)
{
    m_state.signedIn = signedIn;
    emit changed();
}

// A newer check cancels this one during its pause; a check already looking
// runs to its end, but only the check of the folder on screen stores its answer.
QCoro::Task<> AccountEditor::checkSignIn()
{
    // The editor may be destroyed during either wait below. After each one its members are reached
    // through this pointer, and only once it has been tested.
    const QPointer<AccountEditor> self(this);
    // Each check takes the next number. If check 4 is pausing when an edit starts check 5, it
    // wakes, finds 5 in the member and ends without a lookup.
    const int generation = ++m_checkGeneration;
    // Clears the answer for the previous folder at once, so the form shows that it is checking
    // instead of a stale result.
    setSignedIn(std::nullopt);
    const std::optional<QString> folder = resolvedFolder(m_state);
    // Folder and check function are copied before the pause, so the lookup on the other thread
    // never touches the editor.
    const CredentialCheck check = m_credentialCheck;
    // During quick typing each new folder restarts this pause, so only a folder that stays
    // unchanged for its length is looked up.
    co_await QCoro::sleepFor(m_checkDelay);
    if (!self || self->m_checkGeneration != generation)
        co_return;
    // Made before it is awaited: GCC 12 destroys temporaries of a co_await expression twice.
    QFuture<bool> lookup = QtConcurrent::run([check, folder] { return check(folder); });
    const bool found = co_await lookup;
    // Tested a second time because the folder may have changed, or the editor gone, while the
    // lookup ran.
    if (!self || self->m_checkGeneration != generation)
        co_return;
    self->setSignedIn(found);
    emit self->signInChecked();
}
