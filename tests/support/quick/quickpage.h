#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;

// A QML text shown as the root item of a window of its own, as the view tests
// look at a page: the engine's warnings, items found by name, clicks, and with
// QUOTARING_SCREENSHOTS=<folder> the window's pictures.
class QuickPage
{
public:
    // How `item` finds an item: the first of the root's QObject children with
    // the name, or the only item with it in the visual tree (repeated and
    // delegate items are not QObject children of the root).
    enum class Lookup { children, visualTree };

    explicit QuickPage(Lookup lookup);
    ~QuickPage();

protected:
    // A fresh engine that sees the app's QML module and records its warnings.
    void startEngine();
    // Fails when the engine warned, then drops the window and the engine.
    void closePage();

    // Makes the QML text the root item of a shown window of its size.
    bool show(const QByteArray &qml, const QVariantMap &properties = {}, const QColor &background = Qt::transparent);

    QQuickWindow *window() const { return m_window.get(); }
    QQuickItem *root() const { return m_root; }

    QQuickItem *item(const QString &name) const;
    // Every item with the name in the visual tree below `below` (the root when null), in tree order.
    QList<QQuickItem *> all(const QString &name, QQuickItem *below = nullptr) const;
    static bool isShown(const QQuickItem *item);
    // The shown items below `item` that leave `bounds` (scene coordinates), and
    // the texts drawn wider or taller than their own box: empty when the page
    // shows everything whole inside its bubble.
    static QStringList outside(QQuickItem *item, const QRectF &bounds);
    QStringList outsideRoot() const;
    // The shown texts of the page, symbols and disabled controls aside, whose
    // contrast with the pixels drawn behind them stays under `ratio`, each
    // with its ratio: empty when every text reads.
    QStringList unreadableTexts(double ratio = 4.5) const;
    // Where the item really draws, in scene coordinates: the pixels of its box
    // that change when it is hidden.
    QRectF ink(QQuickItem *item) const;
    bool shows(const QString &name) const { return isShown(item(name)); }
    QString text(const QString &name) const;

    // The window takes the root's size again; the page may have grown since it was shown.
    void fitWindow();
    // Clicks the item's centre, as a user does.
    void click(QQuickItem *target);
    bool waitForPolish() const;
    // How a picture is taken: once the window has the root's size, or again
    // until the root keeps its height through a grab (a page laid out anew
    // when it is drawn).
    enum class Grab { once, untilHeightHolds };
    // Saves the window's picture as <name>.png when QUOTARING_SCREENSHOTS names a folder.
    void picture(const QString &name, Grab grab = Grab::once);

private:
    Lookup m_lookup;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem *m_root = nullptr;
    QStringList m_warnings;
};
