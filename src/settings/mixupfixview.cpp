#include "mixupfixview.h"

#include "claudecodelauncher.h"
#include "credentials.h"
#include "launchnotes.h"
#include "paths.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtConcurrent>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotimer.h>

namespace {

// What the folder's login is now: nothing without one, else a digest of its
// login file, which changes with every new sign-in there.
std::optional<QByteArray> loginStamp(const QString &folder)
{
    if (!hasCredential(folder))
        return std::nullopt;
    QFile file(credentialsFilePath(folder));
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // Between its truncation and the write, a login file being written is
    // empty: checking it then would check the finished file, and check it
    // again once its stamp changed.
    if (bytes.isEmpty())
        return std::nullopt;
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

}

void MixupFixView::setStore(AccountStore *store)
{
    m_store = store;
    emit storeChanged();
}

void MixupFixView::setDock(DockNavigation *dock)
{
    if (m_dock)
        disconnect(m_dock, nullptr, this, nullptr);
    m_dock = dock;
    // Leaving the wizard by any way ends the watch; a move already made stays.
    if (m_dock) {
        connect(m_dock, &DockNavigation::screenKeyChanged, this, [this] {
            if (m_started && m_dock->screenKey() != m_screenKey)
                m_left = true;
        });
    }
    emit dockChanged();
}

MixupFixView::MixupFixView(QObject *parent)
    : QObject(parent)
{
    connect(&LaunchNotes::instance(), &LaunchNotes::changed, this, [this](const QUuid &id) {
        if (!id.isNull() && (id == m_signInLaunch || id == m_defaultSignInLaunch))
            emit launchNotesChanged();
    });
}

void MixupFixView::start()
{
    if (m_started || !m_store || !m_dock || m_dock->screen().kind() != Screen::Kind::fixMixup)
        return;
    m_started = true;
    m_screenKey = m_dock->screenKey();
    m_fix = MixupFix::begin(m_dock->screen().account(), *m_store);
    emit changed();
    watchSignIn(m_fix.probeRun);
}

QStringList MixupFixView::stepTitles() const
{
    return {m_fix.stepTitle(1), m_fix.stepTitle(2), m_fix.stepTitle(3)};
}

QStringList MixupFixView::stepStates() const
{
    QStringList states;
    for (int step = 1; step <= 3; ++step) {
        switch (m_fix.stepState(step)) {
        case MixupFix::StepState::done: states.append(QStringLiteral("done")); break;
        case MixupFix::StepState::active: states.append(QStringLiteral("active")); break;
        case MixupFix::StepState::pending: states.append(QStringLiteral("pending")); break;
        }
    }
    return states;
}

QString MixupFixView::shownTarget() const
{
    return homeAbbreviated(m_fix.target);
}

QString MixupFixView::closeTitle() const
{
    return m_fix.moved ? QStringLiteral("Done") : QStringLiteral("Cancel");
}

void MixupFixView::openSignIn()
{
    if (!m_started)
        return;
    open(m_fix.signInAccount(), m_fix.signInBanner(), m_signInLaunch);
    restartWatch();
}

void MixupFixView::open(const Account &account, const std::optional<QString> &banner, QUuid &launched)
{
    launched = account.id;
    emit launchNotesChanged();
    openClaudeCode(account, std::nullopt, banner);
}

QString MixupFixView::signInNote() const
{
    return LaunchNotes::instance().note(m_signInLaunch);
}

QString MixupFixView::defaultSignInNote() const
{
    return LaunchNotes::instance().note(m_defaultSignInLaunch);
}

void MixupFixView::checkAgain()
{
    if (m_started)
        restartWatch();
}

void MixupFixView::moveAccount()
{
    if (!m_started || !m_fix.isSolved())
        return;
    if (m_store)
        m_store->updateAccount(m_fix.movedAccount());
    m_fix.moved = true;
    emit changed();
}

void MixupFixView::signInDefaultProfile()
{
    if (m_started)
        open(MixupFix::defaultProfileAccount(), m_fix.defaultProfileBanner(), m_defaultSignInLaunch);
}

void MixupFixView::closeWizard()
{
    m_left = true;
    if (m_dock)
        m_dock->setScreen(Screen(Screen::Kind::main));
}

void MixupFixView::restartWatch()
{
    if (m_left)
        return;
    ++m_fix.probeRun;
    watchSignIn(m_fix.probeRun);
}

void MixupFixView::setProbe(std::optional<AccountStore::ProbeResult> probe)
{
    m_fix.probe = std::move(probe);
    emit changed();
}

QCoro::Task<> MixupFixView::watchSignIn(int run)
{
    // The view may go while the watch waits; it is only touched while it exists.
    const QPointer<MixupFixView> self(this);
    const QString target = m_fix.target;
    const std::chrono::milliseconds interval = m_pollInterval;
    std::optional<QByteArray> probed; // the login the shown check was about
    setProbe(std::nullopt);
    while (true) {
        if (!self || !self->watching(run))
            co_return;
        // A named future: GCC destroys a lambda temporary of a co_await expression twice.
        QFuture<std::optional<QByteArray>> looking = QtConcurrent::run(loginStamp, target);
        const std::optional<QByteArray> login = co_await looking;
        if (!self || !self->watching(run))
            co_return;
        if (!login) {
            probed.reset();
            self->setProbe(AccountStore::ProbeResult::notSignedIn());
        } else if (login != probed) {
            // A login not checked yet: the first one, or a new sign-in after a
            // wrong account or a failed check. The same login is not asked again.
            probed = login;
            QCoro::Task<AccountStore::ProbeResult> probing = AccountStore::probe(target);
            const AccountStore::ProbeResult result = co_await probing;
            // Also when the watch was cancelled meanwhile: the result concerns the same folder.
            if (!self)
                co_return;
            self->setProbe(result);
            if (self->m_fix.isSolved())
                co_return;
        }
        co_await QCoro::sleepFor(interval);
    }
}
