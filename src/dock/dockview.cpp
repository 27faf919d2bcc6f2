#include "dockview.h"

#include <algorithm>
#include <numbers>

namespace {
constexpr qreal springStep = 0.016;
}

DockView::DockView(const Screen &screen, std::optional<DockTarget> selection, QObject *parent)
    : QObject(parent), m_screen(screen), m_selection(selection)
{
}

void DockView::setAccounts(const QList<Account> &accounts)
{
    change([&] { m_accounts = accounts; });
}

void DockView::setScreen(const Screen &screen)
{
    change([&] { m_screen = screen; });
}

void DockView::setCenters(const QHash<DockTarget, qreal> &centers)
{
    if (centers == m_centers)
        return;
    change([&] { m_centers = centers; });
}

void DockView::select(const DockTarget &target)
{
    change([&] {
        if (target.kind() == DockTarget::Kind::settings) {
            m_screen = Screen(Screen::Kind::settings);
            return;
        }
        m_selection = target;
        m_screen = Screen(Screen::Kind::main);
    });
}

const Account *DockView::accountWithId(const QUuid &id) const
{
    const auto found = std::find_if(m_accounts.begin(), m_accounts.end(),
                                    [&](const Account &account) { return account.id == id; });
    return found == m_accounts.end() ? nullptr : &*found;
}

DockTarget DockView::effectiveSelection() const
{
    if (m_selection && m_selection->kind() == DockTarget::Kind::projects)
        return *m_selection;
    if (m_selection && m_selection->kind() == DockTarget::Kind::account && accountWithId(m_selection->id()))
        return *m_selection;
    if (m_accounts.isEmpty())
        return DockTarget::Kind::add;
    return DockTarget::account(m_accounts.first().id);
}

DockTarget DockView::highlightedTarget() const
{
    switch (m_screen.kind()) {
    case Screen::Kind::main:
        return effectiveSelection();
    case Screen::Kind::settings:
        return DockTarget::Kind::settings;
    case Screen::Kind::fixMixup:
        return DockTarget::account(m_screen.account().id);
    case Screen::Kind::edit:
        if (!m_screen.isNew() && accountWithId(m_screen.account().id))
            return DockTarget::account(m_screen.account().id);
        return DockTarget::Kind::settings;
    }
    return DockTarget::Kind::settings;
}

QString DockView::screenKey() const
{
    switch (m_screen.kind()) {
    case Screen::Kind::edit:
        return QStringLiteral("edit-") + uuidText(m_screen.account().id);
    case Screen::Kind::fixMixup:
        return QStringLiteral("fix-") + uuidText(m_screen.account().id);
    case Screen::Kind::main:
        return QStringLiteral("main-") + effectiveSelection().text();
    case Screen::Kind::settings:
        return QStringLiteral("settings");
    }
    return {};
}

void DockView::setEdge(DockPlacement::Edge edge)
{
    if (edge == m_edge)
        return;
    change([&] { m_edge = edge; });
    emit edgeChanged();
}

void DockView::setHeights(qreal panel, qreal bubble)
{
    if (panel == m_panelHeight && bubble == m_bubbleHeight)
        return;
    change([&] {
        m_panelHeight = panel;
        m_bubbleHeight = bubble;
    });
}

qreal DockView::bubbleTopInset() const
{
    const auto center = m_centers.constFind(highlightedTarget());
    const bool known = center != m_centers.cend();
    if (fromBottom()) {
        // The mirror of the top edge's rule: the bubble's bottom stays 10 above
        // the panel's, and on the main page the arrow 28 above the bubble's
        // bottom; a bubble taller than the room still starts at the top inset.
        qreal bottom = m_panelHeight - topInset;
        if (m_screen.kind() == Screen::Kind::main && known)
            bottom = std::min(bottom, *center + arrowOffset);
        return std::max(topInset, bottom - m_bubbleHeight);
    }
    if (m_screen.kind() != Screen::Kind::main || !known)
        return topInset;
    return std::max(topInset, *center - arrowOffset);
}

qreal DockView::arrowY() const
{
    const auto center = m_centers.constFind(highlightedTarget());
    if (center == m_centers.cend())
        return fromBottom() ? std::max(arrowOffset, m_bubbleHeight - arrowOffset) : arrowOffset;
    return *center - bubbleTopInset();
}

qreal DockView::bubbleWidth() const
{
    if (m_screen.kind() != Screen::Kind::main)
        return 384;
    return effectiveSelection().kind() == DockTarget::Kind::account ? 296 : 340;
}

QString DockView::page() const
{
    switch (m_screen.kind()) {
    case Screen::Kind::edit:
        return QStringLiteral("edit");
    case Screen::Kind::fixMixup:
        return QStringLiteral("fixMixup");
    case Screen::Kind::settings:
        return QStringLiteral("settings");
    case Screen::Kind::main:
        break;
    }
    switch (effectiveSelection().kind()) {
    case DockTarget::Kind::account:
        return QStringLiteral("account");
    case DockTarget::Kind::projects:
        return QStringLiteral("projects");
    case DockTarget::Kind::add:
    case DockTarget::Kind::settings:
        break;
    }
    return QStringLiteral("welcome");
}

QString DockView::pageTitle() const
{
    if (m_screen.kind() == Screen::Kind::edit || m_screen.kind() == Screen::Kind::fixMixup)
        return m_screen.account().name;
    const DockTarget shown = effectiveSelection();
    if (m_screen.kind() == Screen::Kind::main && shown.kind() == DockTarget::Kind::account)
        return accountWithId(shown.id())->name;
    return {};
}

QString DockView::cardAccountId() const
{
    const DockTarget shown = effectiveSelection();
    if (m_screen.kind() == Screen::Kind::main && shown.kind() == DockTarget::Kind::account)
        return uuidText(shown.id());
    return {};
}

bool DockView::pageCapped() const
{
    return m_screen.kind() != Screen::Kind::main;
}

qreal DockView::springStiffness()
{
    const qreal angularFrequency = 2 * std::numbers::pi / springResponse;
    return angularFrequency * angularFrequency * springStep;
}

qreal DockView::springDamping()
{
    return 4 * std::numbers::pi * springDampingFraction / springResponse * springStep;
}

void DockView::select(const QString &target)
{
    if (const auto parsed = DockTarget::fromText(target))
        select(*parsed);
}

void DockView::setCenters(const QVariantMap &centers)
{
    QHash<DockTarget, qreal> parsed;
    for (auto it = centers.cbegin(); it != centers.cend(); ++it) {
        if (const auto target = DockTarget::fromText(it.key()))
            parsed.insert(*target, it.value().toReal());
    }
    setCenters(parsed);
}

void DockView::close()
{
    if (m_close)
        m_close();
}

DockView::Derived DockView::derived() const
{
    return {screenKey(), page(), pageTitle(), highlightedTarget(), bubbleWidth(), bubbleTopInset(), arrowY(), m_edge};
}

void DockView::change(const std::function<void()> &mutation)
{
    const Derived before = derived();
    mutation();
    const Derived after = derived();
    if (after.screenKey != before.screenKey)
        emit screenKeyChanged();
    if (after.page != before.page || after.pageTitle != before.pageTitle)
        emit pageChanged();
    if (!(after.highlighted == before.highlighted))
        emit highlightedChanged();
    if (after.width != before.width)
        emit bubbleWidthChanged();
    if (after.topInset != before.topInset || after.arrowY != before.arrowY || after.edge != before.edge)
        emit placementChanged();
}
