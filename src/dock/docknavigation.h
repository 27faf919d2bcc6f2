#pragma once

#include "account.h"
#include "bubbleplacement.h"
#include "dockplacement.h"
#include "docktarget.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The dock's navigation: which page the bubble shows (the shared `Screen`),
// which strip item the user chose last, and the bubble's placement that follows
// from both and from the strip items' measured centres. QML draws; this decides.
class DockNavigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the dock panel controller")
    Q_PROPERTY(QString screenKey READ screenKey NOTIFY screenKeyChanged)
    Q_PROPERTY(Page page READ page NOTIFY pageChanged)
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY pageChanged)
    Q_PROPERTY(QString cardAccountId READ cardAccountId NOTIFY screenKeyChanged)
    Q_PROPERTY(QString highlighted READ highlighted NOTIFY highlightedChanged)
    Q_PROPERTY(qreal bubbleWidth READ bubbleWidth NOTIFY bubbleWidthChanged)
    Q_PROPERTY(bool fromBottom READ fromBottom NOTIFY edgeChanged)
    Q_PROPERTY(qreal bubbleTopInset READ bubbleTopInset NOTIFY placementChanged)
    Q_PROPERTY(qreal arrowY READ arrowY NOTIFY placementChanged)
    Q_PROPERTY(qreal pageMaxHeight READ pageMaxHeight NOTIFY placementChanged)
    Q_PROPERTY(bool compositing READ compositing NOTIFY compositingChanged)
    Q_PROPERTY(qreal springStiffness READ springStiffness CONSTANT)
    Q_PROPERTY(qreal springDamping READ springDamping CONSTANT)

public:
    // The kind of page the bubble shows.
    enum class Page { Account, Projects, Welcome, Settings, Edit, FixMixup };
    Q_ENUM(Page)

    // The spring that moves the bubble and its arrow after a strip tap.
    static constexpr qreal springResponse = 0.28;
    static constexpr qreal springDampingFraction = 0.9;

    DockNavigation(const Screen &screen, std::optional<DockTarget> selection, QObject *parent = nullptr);

    // The account list as the store holds it, in store order.
    void setAccounts(const QList<Account> &accounts);
    const QList<Account> &accounts() const { return m_accounts; }

    Screen screen() const { return m_screen; }
    void setScreen(const Screen &screen);
    std::optional<DockTarget> selection() const { return m_selection; }
    QHash<DockTarget, qreal> centers() const { return m_centers; }
    // The strip items' vertical centres; replaces the previous report.
    void setCenters(const QHash<DockTarget, qreal> &centers);
    // The edge the strip hangs from: the one nearest the tray.
    void setEdge(DockPlacement::Edge edge);
    DockPlacement::Edge edge() const { return m_edge; }
    bool fromBottom() const { return m_edge == DockPlacement::Edge::bottom; }
    // What hiding the dock does; called by the pages through close().
    void setCloseAction(std::function<void()> action) { m_close = std::move(action); }

    void select(const DockTarget &target);
    DockTarget effectiveSelection() const;
    DockTarget highlightedTarget() const;
    QString screenKey() const;
    qreal bubbleTopInset() const;
    qreal arrowY() const;
    // The most a page may take in the panel; a taller one scrolls inside the bubble.
    qreal pageMaxHeight() const;
    qreal bubbleWidth() const;
    // The bubble's width while it shows the page, arrow room included.
    Q_INVOKABLE static qreal bubbleWidthFor(DockNavigation::Page page);

    // For QML: the kind of page and its account's name where it has one.
    Page page() const;
    QString pageTitle() const;
    // The canonical id text of the account whose card the main page shows; empty otherwise.
    QString cardAccountId() const;
    QString highlighted() const { return highlightedTarget().text(); }
    // The spring in the terms of QML's SpringAnimation, which steps a unit mass
    // every 16 ms: stiffness and damping per step.
    static qreal springStiffness();
    static qreal springDamping();

    // The strip's taps, the measured centres (targets by their text) and the
    // panel's and the bubble's heights, from QML.
    Q_INVOKABLE void select(const QString &target);
    Q_INVOKABLE void setCenters(const QVariantMap &centers);
    Q_INVOKABLE void setHeights(qreal panel, qreal bubble);
    Q_INVOKABLE void close();

    // The strip's and the bubble's outlines and the arrow's height as QML
    // lays them out, which the window's shape follows.
    Q_INVOKABLE void setAreas(const QRectF &strip, const QRectF &bubble, qreal arrowY);
    QRectF stripArea() const { return m_stripArea; }
    QRectF bubbleArea() const { return m_bubbleArea; }
    qreal bubbleArrowY() const { return m_bubbleArrowY; }
    // Whether a compositor draws the window: without one nothing outside the outlines can be drawn.
    bool compositing() const { return m_compositing; }
    void setCompositing(bool compositing);
    // The menus and pickers drawn inside the dock report their opening and closing.
    Q_INVOKABLE void reportPopup(QObject *popup, bool open);
    // The popup opened last that is still open; none.
    QObject *openPopup() const;

signals:
    void screenKeyChanged();
    void pageChanged();
    void highlightedChanged();
    void bubbleWidthChanged();
    void placementChanged();
    void edgeChanged();
    void areasChanged();
    void compositingChanged();

private:
    struct Derived {
        QString screenKey;
        Page page = Page::Welcome;
        QString pageTitle;
        DockTarget highlighted = DockTarget::Kind::add;
        qreal width = 0;
        qreal topInset = 0;
        qreal arrowY = 0;
        qreal maxHeight = 0;
        DockPlacement::Edge edge = DockPlacement::Edge::top;
    };
    Derived derived() const;
    BubblePlacement::Placement placement() const;
    // Runs a change of state and announces the derived values it changed.
    void change(const std::function<void()> &mutation);
    const Account *accountWithId(const QUuid &id) const;

    Screen m_screen;
    std::optional<DockTarget> m_selection;
    QHash<DockTarget, qreal> m_centers;
    QList<Account> m_accounts;
    std::function<void()> m_close;
    DockPlacement::Edge m_edge = DockPlacement::Edge::top;
    qreal m_panelHeight = 0;
    qreal m_bubbleHeight = 0;
    QRectF m_stripArea;
    QRectF m_bubbleArea;
    qreal m_bubbleArrowY = 0;
    bool m_compositing = true;
    QList<QPointer<QObject>> m_openPopups;
};
