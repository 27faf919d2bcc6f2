#include "docknavigation.h"

#include <algorithm>
#include <numbers>

namespace {
constexpr qreal springStep = 0.016;
}

DockNavigation::DockNavigation(const Screen &screen, std::optional<DockTarget> selection, QObject *parent)
    : QObject(parent), m_screen(screen), m_selection(selection)
{
}

void DockNavigation::setAccounts(const QList<Account> &accounts)
{
    change([&] { m_accounts = accounts; });
}

void DockNavigation::setScreen(const Screen &screen)
{
    change([&] { m_screen = screen; });
}

void DockNavigation::setCenters(const QHash<DockTarget, qreal> &centers)
{
    if (centers == m_centers)
        return;
    change([&] { m_centers = centers; });
}

void DockNavigation::select(const DockTarget &target)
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

const Account *DockNavigation::accountWithId(const QUuid &id) const
{
    const auto found = std::find_if(m_accounts.begin(), m_accounts.end(),
                                    [&](const Account &account) { return account.id == id; });
    return found == m_accounts.end() ? nullptr : &*found;
}

DockTarget DockNavigation::effectiveSelection() const
{
    if (m_selection && m_selection->kind() == DockTarget::Kind::projects)
        return *m_selection;
    if (m_selection && m_selection->kind() == DockTarget::Kind::account && accountWithId(m_selection->id()))
        return *m_selection;
    if (m_accounts.isEmpty())
        return DockTarget::Kind::add;
    return DockTarget::account(m_accounts.first().id);
}

DockTarget DockNavigation::highlightedTarget() const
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

QString DockNavigation::screenKey() const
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

void DockNavigation::setEdge(DockPlacement::Edge edge)
{
    if (edge == m_edge)
        return;
    change([&] { m_edge = edge; });
    emit edgeChanged();
}

void DockNavigation::setHeights(qreal panel, qreal bubble)
{
    if (panel == m_panelHeight && bubble == m_bubbleHeight)
        return;
    change([&] {
        m_panelHeight = panel;
        m_bubbleHeight = bubble;
    });
}

BubblePlacement::Placement DockNavigation::placement() const
{
    const auto center = m_centers.constFind(highlightedTarget());
    BubblePlacement::Input input;
    input.edge = m_edge;
    input.followsItem = m_screen.kind() == Screen::Kind::main;
    if (center != m_centers.cend())
        input.centre = *center;
    input.panelHeight = m_panelHeight;
    input.pageHeight = m_bubbleHeight;
    return BubblePlacement::place(input);
}

qreal DockNavigation::bubbleTopInset() const
{
    return placement().top;
}

qreal DockNavigation::arrowY() const
{
    return placement().arrowY;
}

qreal DockNavigation::pageMaxHeight() const
{
    return BubblePlacement::maxHeight(m_panelHeight);
}

qreal DockNavigation::bubbleWidth() const
{
    return bubbleWidthFor(page());
}

qreal DockNavigation::bubbleWidthFor(Page page)
{
    switch (page) {
    case Page::Account:
        return 296;
    case Page::Projects:
    case Page::Welcome:
        return 340;
    case Page::Settings:
    case Page::Edit:
    case Page::FixMixup:
        break;
    }
    return 384;
}

DockNavigation::Page DockNavigation::page() const
{
    switch (m_screen.kind()) {
    case Screen::Kind::edit:
        return Page::Edit;
    case Screen::Kind::fixMixup:
        return Page::FixMixup;
    case Screen::Kind::settings:
        return Page::Settings;
    case Screen::Kind::main:
        break;
    }
    switch (effectiveSelection().kind()) {
    case DockTarget::Kind::account:
        return Page::Account;
    case DockTarget::Kind::projects:
        return Page::Projects;
    case DockTarget::Kind::add:
    case DockTarget::Kind::settings:
        break;
    }
    return Page::Welcome;
}

QString DockNavigation::pageTitle() const
{
    if (m_screen.kind() == Screen::Kind::edit || m_screen.kind() == Screen::Kind::fixMixup)
        return m_screen.account().name;
    const DockTarget shown = effectiveSelection();
    if (m_screen.kind() == Screen::Kind::main && shown.kind() == DockTarget::Kind::account)
        return accountWithId(shown.id())->name;
    return {};
}

QString DockNavigation::cardAccountId() const
{
    const DockTarget shown = effectiveSelection();
    if (m_screen.kind() == Screen::Kind::main && shown.kind() == DockTarget::Kind::account)
        return uuidText(shown.id());
    return {};
}

qreal DockNavigation::springStiffness()
{
    const qreal angularFrequency = 2 * std::numbers::pi / springResponse;
    return angularFrequency * angularFrequency * springStep;
}

qreal DockNavigation::springDamping()
{
    return 4 * std::numbers::pi * springDampingFraction / springResponse * springStep;
}

void DockNavigation::select(const QString &target)
{
    if (const auto parsed = DockTarget::fromText(target))
        select(*parsed);
}

void DockNavigation::setCenters(const QVariantMap &centers)
{
    QHash<DockTarget, qreal> parsed;
    for (auto it = centers.cbegin(); it != centers.cend(); ++it) {
        if (const auto target = DockTarget::fromText(it.key()))
            parsed.insert(*target, it.value().toReal());
    }
    setCenters(parsed);
}

void DockNavigation::close()
{
    if (m_close)
        m_close();
}

void DockNavigation::setAreas(const QRectF &strip, const QRectF &bubble, qreal arrowY)
{
    if (strip == m_stripArea && bubble == m_bubbleArea && arrowY == m_bubbleArrowY)
        return;
    m_stripArea = strip;
    m_bubbleArea = bubble;
    m_bubbleArrowY = arrowY;
    emit areasChanged();
}

void DockNavigation::setCompositing(bool compositing)
{
    m_compositing = compositing;
    emit compositingChanged();
}

DockNavigation::Derived DockNavigation::derived() const
{
    return {screenKey(), page(), pageTitle(), highlightedTarget(), bubbleWidth(), bubbleTopInset(), arrowY(), pageMaxHeight(), m_edge};
}

void DockNavigation::change(const std::function<void()> &mutation)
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
    if (after.topInset != before.topInset || after.arrowY != before.arrowY
        || after.maxHeight != before.maxHeight || after.edge != before.edge)
        emit placementChanged();
}

void DockNavigation::reportPopup(QObject *popup, bool open)
{
    m_openPopups.removeIf([&](const QPointer<QObject> &shown) { return !shown || shown == popup; });
    if (open && popup)
        m_openPopups.append(popup);
}

QObject *DockNavigation::openPopup() const
{
    for (auto shown = m_openPopups.crbegin(); shown != m_openPopups.crend(); ++shown) {
        if (*shown)
            return *shown;
    }
    return nullptr;
}
