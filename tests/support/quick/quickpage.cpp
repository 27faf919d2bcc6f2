#include "quickpage.h"

#include <QDebug>
#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

QuickPage::QuickPage(Lookup lookup)
    : m_lookup(lookup)
{
}

QuickPage::~QuickPage() = default;

void QuickPage::startEngine()
{
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(m_engine.get(), &QQmlEngine::warnings, m_engine.get(), [this](const QList<QQmlError> &warnings) {
        for (const QQmlError &warning : warnings)
            m_warnings.append(warning.toString());
    });
}

void QuickPage::closePage()
{
    const QStringList warnings = std::exchange(m_warnings, {});
    m_window.reset();
    m_root = nullptr;
    m_engine.reset();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
}

bool QuickPage::show(const QByteArray &qml, const QVariantMap &properties, const QColor &background)
{
    QQmlComponent component(m_engine.get());
    component.setData(qml, QUrl("qrc:/host.qml"));
    if (!component.isReady()) {
        qWarning().noquote() << component.errorString();
        return false;
    }
    m_root = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
    if (!m_root)
        return false;
    m_window = std::make_unique<QQuickWindow>();
    m_window->setColor(background);
    m_root->setParentItem(m_window->contentItem());
    m_root->setParent(m_window.get());
    m_window->resize(int(m_root->width()), int(m_root->height()));
    m_window->show();
    return QTest::qWaitForWindowExposed(m_window.get());
}

QQuickItem *QuickPage::item(const QString &name) const
{
    if (m_lookup == Lookup::children) {
        QQuickItem *found = m_root->findChild<QQuickItem *>(name);
        if (!found)
            qWarning("no item %s", qPrintable(name));
        return found;
    }
    const QList<QQuickItem *> found = all(name);
    if (found.size() != 1)
        qWarning("%lld items named %s", qlonglong(found.size()), qPrintable(name));
    return found.size() == 1 ? found.first() : nullptr;
}

QList<QQuickItem *> QuickPage::all(const QString &name, QQuickItem *below) const
{
    QList<QQuickItem *> found;
    const std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
        if (item->objectName() == name)
            found.append(item);
        for (QQuickItem *child : item->childItems())
            visit(child);
    };
    visit(below ? below : m_root);
    return found;
}

bool QuickPage::isShown(const QQuickItem *item)
{
    return item && item->isVisible() && item->height() > 0;
}

QStringList QuickPage::outside(QQuickItem *item, const QRectF &bounds)
{
    if (!item->isVisible() || item->opacity() == 0)
        return {};
    QStringList found;
    const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const auto describe = [&](const char *what) {
        QString text;
        QDebug(&text) << what << item << rect << "in" << bounds;
        return text;
    };
    if (item->width() > 0 && item->height() > 0 && !bounds.adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect))
        found.append(describe("outside:"));
    // A Text draws beyond its box when it neither wraps nor shortens.
    const QVariant contentWidth = item->property("contentWidth");
    if (item->inherits("QQuickText") && !item->property("text").toString().isEmpty()
        && (contentWidth.toReal() > item->width() + 0.5
            || item->property("contentHeight").toReal() > item->height() + 0.5))
        found.append(describe("text beyond its box:"));
    for (QQuickItem *child : item->childItems())
        found.append(outside(child, bounds));
    return found;
}

QStringList QuickPage::outsideRoot() const
{
    return outside(m_root, m_root->mapRectToScene(QRectF(0, 0, m_root->width(), m_root->height())));
}

namespace {

double luminance(const QColor &colour)
{
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The average colour of the picture inside the rectangle (scene coordinates).
QColor average(const QImage &picture, const QRectF &scene)
{
    const QRect area = QRectF(scene.topLeft() * picture.devicePixelRatio(), scene.size() * picture.devicePixelRatio())
                           .toAlignedRect()
                           .intersected(picture.rect());
    double red = 0, green = 0, blue = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            red += pixel.redF();
            green += pixel.greenF();
            blue += pixel.blueF();
        }
    }
    const double count = std::max(1.0, double(area.width()) * area.height());
    return QColor::fromRgbF(float(red / count), float(green / count), float(blue / count));
}

}

QStringList QuickPage::unreadableTexts(double ratio) const
{
    QList<QQuickItem *> texts;
    const std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
        if (!item->isVisible() || !item->isEnabled())
            return;
        const bool symbol = QString(item->metaObject()->className()).startsWith("SymbolIcon");
        if (item->inherits("QQuickText") && !symbol && !item->property("text").toString().trimmed().isEmpty())
            texts.append(item);
        for (QQuickItem *child : item->childItems())
            visit(child);
    };
    visit(m_root);

    // What lies behind the texts: the page drawn without them (their boxes keep their place).
    QList<double> opacities;
    for (QQuickItem *text : texts) {
        opacities.append(text->opacity());
        text->setOpacity(0);
    }
    const QImage behind = m_window->grabWindow();
    for (qsizetype i = 0; i < texts.size(); ++i)
        texts[i]->setOpacity(opacities[i]);

    QStringList unreadable;
    for (QQuickItem *text : texts) {
        double opacity = 1;
        for (QQuickItem *item = text; item; item = item->parentItem())
            opacity *= item->opacity();
        const QRectF box = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
        const QColor background = average(behind, box);
        QColor colour = text->property("color").value<QColor>();
        const double alpha = colour.alphaF() * opacity;
        colour = QColor::fromRgbF(float(colour.redF() * alpha + background.redF() * (1 - alpha)),
                                  float(colour.greenF() * alpha + background.greenF() * (1 - alpha)),
                                  float(colour.blueF() * alpha + background.blueF() * (1 - alpha)));
        const double measured = contrast(colour, background);
        if (measured < ratio)
            unreadable.append(QStringLiteral("%1 \"%2\": %3 : 1")
                                  .arg(text->objectName(), text->property("text").toString().left(40))
                                  .arg(measured, 0, 'f', 2));
    }
    return unreadable;
}

QRectF QuickPage::ink(QQuickItem *item) const
{
    const QImage shown = m_window->grabWindow();
    const double opacity = item->opacity();
    item->setOpacity(0);
    const QImage hidden = m_window->grabWindow();
    item->setOpacity(opacity);
    const double scale = shown.devicePixelRatio();
    const QRect box = QRectF(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).topLeft() * scale,
                             QSizeF(item->width(), item->height()) * scale)
                          .toAlignedRect()
                          .intersected(shown.rect());
    QRect drawn;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (shown.pixel(x, y) != hidden.pixel(x, y))
                drawn |= QRect(x, y, 1, 1);
        }
    }
    return QRectF(QPointF(drawn.topLeft()) / scale, QSizeF(drawn.size()) / scale);
}

QString QuickPage::text(const QString &name) const
{
    return item(name)->property("text").toString();
}

void QuickPage::fitWindow()
{
    m_window->resize(int(m_root->width()), int(m_root->height()));
    QTRY_COMPARE(m_window->height(), int(m_root->height()));
}

void QuickPage::click(QQuickItem *target)
{
    QVERIFY(target);
    fitWindow();
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre.toPoint());
}

bool QuickPage::waitForPolish() const
{
    return QQuickTest::qWaitForPolish(m_window.get());
}

void QuickPage::picture(const QString &name, Grab grab)
{
    const QString folder = qEnvironmentVariable("QUOTARING_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QImage shot;
    if (grab == Grab::once) {
        // A page that changed since it was last drawn is laid out first.
        QVERIFY(waitForPolish());
        fitWindow();
        shot = m_window->grabWindow();
    } else {
        // Grabbing lays the page out; a page that changed its height is grabbed again.
        QVERIFY(QTest::qWaitFor([&] {
            shot = m_window->grabWindow();
            if (m_window->height() == int(m_root->height()))
                return true;
            m_window->resize(int(m_root->width()), int(m_root->height()));
            return false;
        }));
    }
    QDir().mkpath(folder);
    QVERIFY(shot.save(folder + "/" + name + ".png"));
}
