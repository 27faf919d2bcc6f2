#include "quickpage.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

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
