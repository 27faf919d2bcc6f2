#pragma once

#include "accounteditorrules.h"
#include "accountstore.h"
#include "docknavigation.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

// The screen that adds an account or edits one: the edited values, the
// rules that refuse a folder, the live login check of the chosen folder,
// and saving or removing through the store. Opened on the dock's edit screen;
// it navigates by assigning the dock's screen.
class AccountEditor : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(AccountStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(DockNavigation *dock READ dock WRITE setDock NOTIFY dockChanged)
    Q_PROPERTY(bool isNew READ isNew NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString saveTitle READ saveTitle NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString badge READ badge WRITE setBadge NOTIFY changed)
    Q_PROPERTY(bool useDefaultProfile READ useDefaultProfile WRITE setUseDefaultProfile NOTIFY changed)
    Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY changed)
    Q_PROPERTY(QString chromeProfile READ chromeProfile WRITE setChromeProfile NOTIFY changed)
    Q_PROPERTY(QVariantList chromeProfileOptions READ chromeProfileOptions NOTIFY chromeProfilesChanged)
    Q_PROPERTY(QString chromeProfileTitle READ chromeProfileTitle NOTIFY changed)
    Q_PROPERTY(FolderStatus folderStatus READ folderStatus NOTIFY changed)
    Q_PROPERTY(QString folderStatusText READ folderStatusText NOTIFY changed)
    Q_PROPERTY(SignInStatus signInStatus READ signInStatus NOTIFY changed)
    Q_PROPERTY(QString signInText READ signInText NOTIFY changed)
    Q_PROPERTY(QString loginFileText READ loginFileText NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    Q_PROPERTY(bool confirmRemove READ confirmRemove NOTIFY changed)
    Q_PROPERTY(QString removeTitle READ removeTitle NOTIFY changed)
    Q_PROPERTY(QString removeMessage READ removeMessage CONSTANT)
    Q_PROPERTY(QString browserTitle READ browserTitle CONSTANT)
    Q_PROPERTY(QString browserHelp READ browserHelp CONSTANT)

public:
    // What the line under the folder shows: why the folder is refused, or its login.
    enum class FolderStatus { UsedBy, DefaultFolder, Keychain };
    Q_ENUM(FolderStatus)
    enum class SignInStatus { Checking, SignedIn, NotSignedIn };
    Q_ENUM(SignInStatus)

    using CredentialCheck = std::function<bool(const std::optional<QString> &)>;

    explicit AccountEditor(QObject *parent = nullptr);

    AccountStore *store() const { return m_store; }
    void setStore(AccountStore *store);
    DockNavigation *dock() const { return m_dock; }
    void setDock(DockNavigation *dock);

    // The pause after the last change of the folder before its login is looked
    // for, and how it is looked for; tests replace both before open().
    void setCheckDelay(std::chrono::milliseconds delay) { m_checkDelay = delay; }
    void setCredentialCheck(CredentialCheck check) { m_credentialCheck = std::move(check); }

    // Shows the editor on an account: its starting state, the Chrome
    // profiles, and the first login check.
    void open(const Account &draft, bool isNew);

    const Account &draft() const { return m_draft; }
    const AccountEditorState &state() const { return m_state; }
    bool isNew() const { return m_isNew; }
    QString title() const;
    QString saveTitle() const;
    QString name() const { return m_state.name; }
    void setName(const QString &name);
    QString badge() const { return m_state.badge; }
    void setBadge(const QString &badge);
    bool useDefaultProfile() const { return m_state.useDefaultProfile; }
    void setUseDefaultProfile(bool useDefault);
    QString folder() const { return m_state.folder; }
    void setFolder(const QString &folder);
    QString chromeProfile() const { return m_state.chromeProfile; }
    void setChromeProfile(const QString &profile);

    // The picker's items: {title, value}, "Default browser" first.
    QVariantList chromeProfileOptions() const;
    QString chromeProfileTitle() const;
    // The first that applies.
    FolderStatus folderStatus() const;
    QString folderStatusText() const;
    SignInStatus signInStatus() const;
    QString signInText() const;
    QString loginFileText() const;
    bool canSave() const;
    bool confirmRemove() const { return m_state.confirmRemove; }
    QString removeTitle() const;
    QString removeMessage() const;
    QString browserTitle() const;
    QString browserHelp() const;

    Q_INVOKABLE void save();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void askRemove();
    // The confirmation's two answers; either closes it.
    Q_INVOKABLE void remove();
    Q_INVOKABLE void keep();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void storeChanged();
    void dockChanged();
    // Anything shown may have changed.
    void changed();
    // The picker's items; apart from changed(), so a choice does not rebuild them.
    void chromeProfilesChanged();
    // A login check has stored its answer.
    void signInChecked();

private:
    // Runs an edit and restarts the login check when it moved the resolved folder.
    void edit(const std::function<void()> &change);
    void setSignedIn(std::optional<bool> signedIn);
    void navigate(Screen::Kind kind);
    QCoro::Task<> checkSignIn();

    QPointer<AccountStore> m_store;
    QPointer<DockNavigation> m_dock;
    Account m_draft;
    bool m_isNew = false;
    bool m_opened = false;
    // Set once the editor has navigated away: its page fades out and takes no second answer.
    bool m_left = false;
    AccountEditorState m_state;
    std::chrono::milliseconds m_checkDelay{300};
    CredentialCheck m_credentialCheck;
    int m_checkGeneration = 0;
};
