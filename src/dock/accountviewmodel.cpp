#include "accountviewmodel.h"

#include "claudecodelauncher.h"
#include "launchnotes.h"
#include "text.h"

#include <utility>

AccountViewModel::AccountViewModel(QObject *parent)
    : QObject(parent)
    , m_followStore(new OncePerTurn([this] { followStore(); }, this))
    , m_redraw(new ShownRedraw([this] { redraw(); }, 0, this))
{
    connect(&LaunchNotes::instance(), &LaunchNotes::changed, this, [this](const QUuid &id) {
        if (parseUuid(m_accountId) == id)
            emit launchNoteChanged();
    });
}

void AccountViewModel::setStore(AccountStore *store)
{
    if (m_store)
        disconnect(m_store, nullptr, m_followStore, nullptr);
    delete m_changes;
    m_store = store;
    if (m_store) {
        m_changes = new AccountChanges(m_store, this);
        // Drawn whole below.
        m_changes->take();
        connect(m_store, &AccountStore::changed, m_followStore, &OncePerTurn::request);
        // The footer's spinner.
        connect(m_store, &AccountStore::isRefreshingChanged, m_followStore, [this] { m_refreshingChanged = true; });
    }
    emit storeChanged();
    redraw();
}

void AccountViewModel::setDock(DockNavigation *dock)
{
    m_dock = dock;
    emit dockChanged();
}

void AccountViewModel::setAccountId(const QString &accountId)
{
    m_accountId = accountId;
    emit accountIdChanged();
    emit launchNoteChanged();
    redraw();
}

void AccountViewModel::setInView(bool inView)
{
    m_redraw->setShown(inView);
    emit inViewChanged();
}

std::optional<Account> AccountViewModel::account() const
{
    const std::optional<QUuid> id = parseUuid(m_accountId);
    if (!m_store || !id)
        return std::nullopt;
    for (const Account &account : m_store->accounts()) {
        if (account.id == *id)
            return account;
    }
    return std::nullopt;
}

AccountRuntime AccountViewModel::runtime() const
{
    return runtimeEntry().value_or(AccountRuntime{});
}

std::optional<AccountRuntime> AccountViewModel::runtimeEntry() const
{
    const std::optional<Account> shown = account();
    if (!shown)
        return std::nullopt;
    const auto &table = m_store->runtimeTable();
    const auto entry = table.constFind(shown->id);
    return entry == table.constEnd() ? std::nullopt : std::optional(*entry);
}

QString AccountViewModel::launchNote() const
{
    const std::optional<QUuid> id = parseUuid(m_accountId);
    return id ? LaunchNotes::instance().note(*id) : QString();
}

BannerRemedies AccountViewModel::remedies() const
{
    return {[](const Account &account, const std::optional<QString> &banner) { openClaudeCode(account, {}, banner); },
            [store = m_store](const Account &account) {
                if (store)
                    store->refreshAccount(account, true);
            },
            [dock = m_dock](const Account &account) {
                if (dock)
                    dock->setScreen(Screen::fixMixup(account));
            }};
}

void AccountViewModel::followStore()
{
    if (!m_changes)
        return;
    const AccountChanges::Taken taken = m_changes->take();
    const std::optional<QUuid> id = parseUuid(m_accountId);
    if (std::exchange(m_refreshingChanged, false) || taken.all || (id && taken.ids.contains(*id)))
        m_redraw->request();
}

void AccountViewModel::redraw()
{
    emit changed();
}
