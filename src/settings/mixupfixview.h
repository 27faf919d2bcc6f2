#pragma once

#include "accountstore.h"
#include "docknavigation.h"
#include "mixupfixrules.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <chrono>

// The mix-up fix wizard for the account the dock's screen names: its state,
// the login watch over the proposed folder, and what its buttons do.
class MixupFixView : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(AccountStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(DockNavigation *dock READ dock WRITE setDock NOTIFY dockChanged)
    Q_PROPERTY(QString real READ real NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QString introExplanation READ introExplanation NOTIFY changed)
    Q_PROPERTY(QStringList stepTitles READ stepTitles NOTIFY changed)
    Q_PROPERTY(QStringList stepStates READ stepStates NOTIFY changed)
    Q_PROPERTY(QString shownTarget READ shownTarget NOTIFY changed)
    Q_PROPERTY(QString statusSymbol READ statusSymbol NOTIFY changed)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(bool solved READ solved NOTIFY changed)
    Q_PROPERTY(bool moved READ moved NOTIFY changed)
    Q_PROPERTY(QString signInTitle READ signInTitle NOTIFY changed)
    Q_PROPERTY(QString signInHint READ signInHint NOTIFY changed)
    Q_PROPERTY(QString moveExplanation READ moveExplanation NOTIFY changed)
    Q_PROPERTY(QString moveTitle READ moveTitle NOTIFY changed)
    Q_PROPERTY(QString movedText READ movedText NOTIFY changed)
    Q_PROPERTY(QString defaultProfileExplanation READ defaultProfileExplanation NOTIFY changed)
    Q_PROPERTY(QString signInDefaultTitle READ signInDefaultTitle NOTIFY changed)
    Q_PROPERTY(QString closeTitle READ closeTitle NOTIFY changed)
    Q_PROPERTY(QString signInNote READ signInNote NOTIFY launchNotesChanged)
    Q_PROPERTY(QString defaultSignInNote READ defaultSignInNote NOTIFY launchNotesChanged)

public:
    // How long the watch waits between two looks for a login.
    static constexpr std::chrono::milliseconds defaultPollInterval{3000};

    explicit MixupFixView(QObject *parent = nullptr);

    AccountStore *store() const { return m_store; }
    void setStore(AccountStore *store);
    DockNavigation *dock() const { return m_dock; }
    void setDock(DockNavigation *dock);
    void setPollInterval(std::chrono::milliseconds interval) { m_pollInterval = interval; }

    // Builds the wizard for the screen's account and starts the login watch.
    void start();
    const MixupFix &fix() const { return m_fix; }

    QString real() const { return m_fix.real(); }
    QString label() const { return m_fix.label(); }
    QString introExplanation() const { return m_fix.introExplanation(); }
    QStringList stepTitles() const;
    QStringList stepStates() const; // "done", "active" or "pending" per step
    QString shownTarget() const;
    QString statusSymbol() const { return m_fix.signInStatus().symbol; } // empty: a spinner
    QColor statusColor() const { return m_fix.signInStatus().color; }
    QString statusText() const { return m_fix.signInStatus().text; }
    bool solved() const { return m_fix.isSolved(); }
    bool moved() const { return m_fix.moved; }
    QString signInTitle() const { return m_fix.signInTitle(); }
    QString signInHint() const { return m_fix.signInHint(); }
    QString moveExplanation() const { return m_fix.moveExplanation(); }
    QString moveTitle() const { return m_fix.moveTitle(); }
    QString movedText() const { return m_fix.movedText(); }
    QString defaultProfileExplanation() const { return m_fix.defaultProfileExplanation(); }
    QString signInDefaultTitle() const { return m_fix.signInDefaultTitle(); }
    QString closeTitle() const;
    // Why the last terminal opened by the sign-in buttons of step 1, or of
    // step 3, did not open, when the user can mend it; empty otherwise.
    QString signInNote() const;
    QString defaultSignInNote() const;

    Q_INVOKABLE void openSignIn();
    Q_INVOKABLE void checkAgain();
    Q_INVOKABLE void moveAccount();
    Q_INVOKABLE void signInDefaultProfile();
    Q_INVOKABLE void closeWizard();

    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void storeChanged();
    void dockChanged();
    void changed();
    void launchNotesChanged();

private:
    void open(const Account &account, const std::optional<QString> &banner, QUuid &launched);

    void restartWatch();
    void setProbe(std::optional<AccountStore::ProbeResult> probe);
    // Waits for a login in the target folder and checks whose it is, again
    // whenever that login changes, until step 1 is solved or the wizard is left.
    QCoro::Task<> watchSignIn(int run);
    bool watching(int run) const { return !m_left && m_fix.probeRun == run; }

    QPointer<AccountStore> m_store;
    QPointer<DockNavigation> m_dock;
    MixupFix m_fix;
    QString m_screenKey;
    bool m_started = false;
    bool m_left = false;
    // The throwaway accounts the two sign-in buttons last opened Claude Code for.
    QUuid m_signInLaunch;
    QUuid m_defaultSignInLaunch;
    std::chrono::milliseconds m_pollInterval = defaultPollInterval;
};
