/*
 * Paints the dock in a handful of states and judges each by single pixels of a grabbed image,
 * helped by geometry read from the view and the root item. Each test first builds and shows a dock
 * with open(), then feeds usage into the store, reports problems or selects a page, and takes the
 * settled picture from drawn(). That order matters, since the store and dock pointers are set by
 * open() and belong to the fixture, which cleanup() destroys after each test. Item coordinates
 * serve directly as pixel coordinates, counted from the right edge, where the strip stands.
 */
#include "colours.h"
#include "dockfixture.h"
#include "docknavigation.h"
#include "savestatus.h"
#include "testhome.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPainter>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickView>
#include <QSignalSpy>

// What the dock draws, read back from its pixels. With QUOTARING_SCREENSHOT_DIR
// set, the drawn states are also saved there over a desktop-like background.
class TestDockDrawing : public QObject
{
    Q_OBJECT

    std::unique_ptr<DockFixture> m_fixture;
    // Borrowed from m_fixture, like m_dock below: both are valid from open() until cleanup() and
    // must not be used outside that span.
    AccountStore *m_store = nullptr;
    DockPanelController *m_dock = nullptr;

    // The dock is shown before the tests store any usage, so the pixels they check also depend on
    // the shown dock following later changes of the store.
    void open(const QList<Account> &accounts)
    {
        m_fixture = std::make_unique<DockFixture>();
        QVERIFY(m_fixture->make(accounts, 0));
        m_store = m_fixture->store.get();
        m_dock = m_fixture->dock.get();
        m_dock->show(nullptr);
    }

    // Renders the root item off screen; the image arrives asynchronously. A null image stands for
    // a grab that could not start or did not finish within the spy's waiting time.
    QImage grab()
    {
        auto result = m_dock->panel()->rootObject()->grabToImage();
        if (!result)
            return {};
        // Connecting after the grab has started loses nothing: the result is announced through the
        // event loop, which does not run again before wait().
        QSignalSpy ready(result.data(), &QQuickItemGrabResult::ready);
        if (!ready.wait())
            return {};
        // One fixed format lets drawn() compare two grabs directly and gives the pixel checks an
        // alpha channel.
        return result->image().convertToFormat(QImage::Format_ARGB32);
    }

    // The drawn content with its transparency, once the fades and springs have
    // ended: two grabs a while apart show the same pixels.
    QImage drawn()
    {
        // Bounds the wait for an animation that does not end. The limit is looked at between
        // grabs, so a slow last grab can run past it; the null image returned then fails the
        // callers' isNull() check.
        const QDeadlineTimer deadline(10000);
        QImage previous = grab();
        while (!deadline.hasExpired()) {
            QTest::qWait(100);
            const QImage image = grab();
            // Two failed grabs are equal too, both being null, so without the null check they
            // would pass for a settled picture.
            if (!image.isNull() && image == previous)
                return image;
            // Each grab is compared with the one just before it, not with the first, so the pixels
            // may change for as long as they like within the deadline.
            previous = image;
        }
        return {};
    }

    // Keeps the full width but only the top rows, 470 unless told otherwise. Tests whose strip
    // reaches the bottom of the screen pass the image's own height, or its lower part would be cut
    // off.
    static void save(const QImage &dock, const QString &name, int height = 470)
    {
        const QString folder = qEnvironmentVariable("QUOTARING_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        const QRect shown(0, 0, dock.width(), height);
        QImage picture(shown.size(), QImage::Format_ARGB32);
        QPainter painter(&picture);
        // A new QImage holds undefined pixels. This opaque gradient covers all of them, so the
        // glow and the dock's transparent parts blend with known colours.
        QLinearGradient wallpaper(0, 0, shown.width(), shown.height());
        wallpaper.setColorAt(0, QColor(58, 80, 122));
        wallpaper.setColorAt(1, QColor(118, 84, 140));
        painter.fillRect(picture.rect(), wallpaper);
        QRadialGradient glow(shown.width() * 0.2, shown.height() * 0.85, shown.width() * 0.8);
        glow.setColorAt(0, QColor(255, 190, 140, 90));
        glow.setColorAt(1, QColor(255, 190, 140, 0));
        painter.fillRect(picture.rect(), glow);
        painter.drawImage(QPoint(0, 0), dock, shown);
        // The painter has to let go of the picture before it is written to the file.
        painter.end();
        QDir().mkpath(folder);
        QVERIFY(picture.save(folder + "/" + name));
    }

    // Alpha counts like the colours. With the tolerance of 12, an expected opaque (15, 15, 15)
    // accepts channels from 3 to 27 and an alpha from 243 up, so a transparent pixel or a faint
    // shadow does not pass for the dark bubble.
    static bool near(QColor actual, QColor expected, int tolerance = 12)
    {
        return qAbs(actual.red() - expected.red()) <= tolerance && qAbs(actual.green() - expected.green()) <= tolerance
            && qAbs(actual.blue() - expected.blue()) <= tolerance && qAbs(actual.alpha() - expected.alpha()) <= tolerance;
    }

private slots:
    void init() { StoreFixture::resetHome(); }

    // Runs after a failed test as well, so no dock stays open into the next one.
    void cleanup() { m_fixture.reset(); }

    void noAccounts()
    {
        open({});
        const QImage image = drawn();
        QVERIFY(!image.isNull());
        // The strip is 66 wide at the image's right edge; its middle column is therefore 33 from
        // either side.
        const int stripLeft = image.width() - 66;
        // The strip is black down to its bottom flare; nothing is drawn below it.
        QCOMPARE(image.pixelColor(stripLeft + 5, 60), QColor(Qt::black));
        QCOMPARE(image.pixelColor(stripLeft + 33, image.height() - 5).alpha(), 0);
        QCOMPARE(image.pixelColor(5, 5).alpha(), 0);
        // The welcome page's bubble, 340 wide, left of the strip.
        const int bubbleLeft = stripLeft - 6 - 340;
        QVERIFY(near(image.pixelColor(bubbleLeft + 6, 50), QColor(15, 15, 15)));
        // Exactly transparent, not just faint: 20 to the left of the bubble its shadow must have
        // run out.
        QCOMPARE(image.pixelColor(bubbleLeft - 20, 50).alpha(), 0);
        save(image, "dock-no-accounts.png");
    }

    void threeAccountsOneSelected()
    {
        const QList<Account> accounts = {StoreFixture::account("Work \u2014 Acme Research", "W", ".claude-work"),
                                         StoreFixture::account("Personal", "P"),
                                         StoreFixture::account("Open source \U0001F680", "OSS", ".claude-oss")};
        open(accounts);
        // The three usages fall into three different status colours, in the order of the list
        // below, so a ring drawn with another account's usage would be noticed.
        m_store->storeRuntime(StoreFixture::usage(42, 18), accounts[0].id);
        m_store->storeRuntime(StoreFixture::usage(71, 64), accounts[1].id);
        m_store->storeRuntime(StoreFixture::usage(88, 91, 400), accounts[2].id);
        m_dock->view()->select(DockTarget::account(accounts[1].id));
        const QImage image = drawn();
        QVERIFY(!image.isNull());
        const int ringCentreX = image.width() - 33;
        const auto centers = m_dock->view()->centers();
        // Each ring's arc starts at the top, in its usage colour.
        const QList<QColor> colours = {statusGreen(), statusOrange(), statusRed()};
        for (int i = 0; i < 3; ++i) {
            // The ring's outer radius is 22, and 3 further in lies on its line: a ring centred at
            // 54 is sampled in row 35. The column is one right of the centre, just past the arc's
            // start.
            const int top = int(centers.value(DockTarget::account(accounts[i].id))) - 22 + 3;
            QVERIFY2(near(image.pixelColor(ringCentreX + 1, top), colours[i], 40), qPrintable(QString::number(i)));
        }
        // The bubble hangs so that its arrow points at the selected ring.
        const int selectedY = int(centers.value(DockTarget::account(accounts[1].id)));
        const int bubbleRight = image.width() - 66 - 6;
        // The last 9 pixels before the bubble's right edge belong to the arrow alone, so 3 from
        // that edge is dark only where the arrow points. The arrow reaches 9 up and down from its
        // centre at most; 14 above it, no more than the shadow may show.
        QVERIFY(near(image.pixelColor(bubbleRight - 3, selectedY), QColor(15, 15, 15), 20));
        QVERIFY(image.pixelColor(bubbleRight - 3, selectedY - 14).alpha() < 60);
        // Its painted shadow falls below it.
        const qreal bubbleBottom = m_dock->view()->bubbleTopInset()
            + m_dock->panel()->rootObject()->property("bubbleArea").toRectF().height();
        // The lower limit proves that a shadow is painted 8 below the bubble, the upper one that
        // the bubble's own body does not reach down there.
        const int shade = image.pixelColor(bubbleRight - 150, int(bubbleBottom) + 8).alpha();
        QVERIFY2(shade > 10 && shade < 200, qPrintable(QString::number(shade)));
        save(image, "dock-three-accounts.png");
    }

    // The line under the page shows the file and the whole reason, inside the bubble.
    void aFileThatCouldNotBeSaved()
    {
        const QList<Account> accounts = {StoreFixture::account("Work \u2014 Acme Research", "W", ".claude-work")};
        open(accounts);
        m_store->storeRuntime(StoreFixture::usage(42, 18), accounts[0].id);
        const QString file = QDir::homePath() + "/.local/share/Quotaring/usage-cache.json";
        // SaveStatus is shared by the whole process and outlives the fixture, so both reports are
        // withdrawn at the end; otherwise the line would show up in the tests that follow.
        SaveStatus::shared().report(file, QStringLiteral("permission denied: owned by root"));
        SaveStatus::shared().report(QDir::homePath() + "/.local/share/Quotaring/accounts.json",
                                    QStringLiteral("permission denied: owned by root"));
        auto *line = m_dock->panel()->rootObject()->findChild<QQuickItem *>(QStringLiteral("saveProblem"));
        QVERIFY(line);
        QTRY_VERIFY(line->isVisible());
        // Not truncated and more than one line together mean that the long text was wrapped
        // instead of shortened.
        QVERIFY(!line->property("truncated").toBool());
        QVERIFY(line->property("lineCount").toInt() > 1);
        const QImage image = drawn();
        QVERIFY(!image.isNull());
        const qreal bubbleBottom = m_dock->view()->bubbleTopInset()
            + m_dock->panel()->rootObject()->property("bubbleArea").toRectF().height();
        // Half a pixel is allowed for rounding in the layout.
        QVERIFY(line->mapToScene(QPointF(0, line->height())).y() <= bubbleBottom + 0.5);
        save(image, "dock-save-problem.png");
        // Reporting no reason clears the file's problem. The line disappears only once both files
        // are cleared.
        SaveStatus::shared().report(file, std::nullopt);
        SaveStatus::shared().report(QDir::homePath() + "/.local/share/Quotaring/accounts.json", std::nullopt);
        QTRY_VERIFY(!line->isVisible());
    }

    void settingsPage()
    {
        // The names mix scripts, one of them written right to left, and two accounts have no
        // usage. The checks sample just the bubble's background; how the names and rings look
        // shows only in the saved picture.
        const QList<Account> accounts = {StoreFixture::account("Work \u2014 Acme Research", "W", ".claude-work"),
                                         StoreFixture::account("Personal", "P"),
                                         StoreFixture::account("\u7814\u7A76\u958B\u767A\u30C1\u30FC\u30E0", "\u7814",
                                                               ".claude-research"),
                                         StoreFixture::account("\u0639\u0645\u0644", "\u0639", ".claude-amal")};
        open(accounts);
        m_store->storeRuntime(StoreFixture::usage(23, 40), accounts[0].id);
        m_store->storeRuntime(StoreFixture::usage(57, 12), accounts[1].id);
        m_dock->view()->select(DockTarget::Kind::settings);
        const QImage image = drawn();
        QVERIFY(!image.isNull());
        // The settings bubble is 384 wide and starts 10 from the top.
        const int bubbleLeft = image.width() - 66 - 6 - 384;
        QVERIFY(near(image.pixelColor(bubbleLeft + 6, 40), QColor(15, 15, 15)));
        // Two pixels below the bubble's top edge, and far enough from its left side to be past the
        // rounded corner.
        QVERIFY(near(image.pixelColor(bubbleLeft + 40, 10 + 2), QColor(15, 15, 15), 20));
        save(image, "dock-settings.png");
    }

    // More accounts than the screen holds: the strip ends at the screen's edge
    // with its tools below the rings, which scroll, a thin bar showing where.
    void manyAccounts()
    {
        QList<Account> accounts;
        for (int i = 0; i < 30; ++i)
            accounts.append(StoreFixture::account(QStringLiteral("Account %1").arg(i + 1), QString::number(i + 1)));
        open(accounts);
        // Multiplying by 37 spreads the values over the whole range without repeating one: 0, 37,
        // 74, 11 and so on.
        for (int i = 0; i < accounts.size(); ++i)
            m_store->storeRuntime(StoreFixture::usage((i * 37) % 100, 20), accounts[i].id);
        // The 21st of 30, too far down to be in view unless the list scrolls to it.
        const DockTarget selected = DockTarget::account(accounts[20].id);
        m_dock->view()->select(selected);
        const QImage image = drawn();
        QVERIFY(!image.isNull());
        save(image, "dock-many-accounts.png", image.height());
        const int stripLeft = image.width() - 66;
        QCOMPARE(m_dock->panel()->rootObject()->property("stripArea").toRectF().bottom(), qreal(image.height()));
        QCOMPARE(image.pixelColor(stripLeft + 33, image.height() - 30), QColor(Qt::black));
        // The selected ring was brought into view, the bubble's arrow at it.
        QVERIFY(m_dock->view()->centers().contains(selected));
        // The check before this is needed because value() gives 0 for a missing target, and the
        // arrow would then be looked for in row 0.
        const int selectedY = int(m_dock->view()->centers().value(selected));
        QVERIFY(near(image.pixelColor(stripLeft - 6 - 3, selectedY), QColor(15, 15, 15), 20));
        // The scroll bar at the strip's outer edge, below the top as the list is scrolled.
        int barTop = -1;
        // Searches downwards near the strip's outer edge for the bar's grey. No bar leaves -1, and
        // a bar found right at 26 means an unscrolled list; both fail the check below.
        for (int y = 26; y < image.height() && barTop < 0; ++y) {
            if (near(image.pixelColor(stripLeft + 62, y), QColor(77, 77, 77), 20))
                barTop = y;
        }
        QVERIFY2(barTop > 26, qPrintable(QString::number(barTop)));
    }

    // A dozen accounts and the projects page: from the Projects tool low in
    // the strip the page comes up as far as it must, so its rows and its
    // footer show inside the screen, the arrow still at the tool.
    void manyAccountsProjectsPage()
    {
        QList<Account> accounts;
        for (int i = 0; i < 12; ++i)
            accounts.append(StoreFixture::account(QStringLiteral("Account %1").arg(i + 1), QString::number(i + 1)));
        QStringList folders;
        for (const char *name : {"quotaring", "website", "infrastructure", "mobile-app", "data-pipeline",
                                 "design-system", "documentation"}) {
            folders.append(testHome().home() + "/code/" + name);
            QVERIFY(QDir().mkpath(folders.last()));
        }
        // Stored before open(), so the list is already there when the fixture builds the dock.
        Settings().setStringList("projects.v1", folders);
        open(accounts);
        for (int i = 0; i < accounts.size(); ++i)
            m_store->storeRuntime(StoreFixture::usage((i * 37) % 100, 20), accounts[i].id);
        m_dock->view()->select(DockTarget::Kind::projects);
        QQuickItem *root = m_dock->panel()->rootObject();
        // The page's rows appear some time after the selection. They must exist before the next
        // line, which uses the found item without checking it.
        QTRY_VERIFY(root->findChild<QQuickItem *>(QStringLiteral("projectRows")));
        QTRY_COMPARE(root->findChild<QQuickItem *>(QStringLiteral("projectRows"))->property("count").toInt(),
                     folders.size());
        const QImage image = drawn();
        QVERIFY(!image.isNull());
        save(image, "dock-projects-many-accounts.png", image.height());

        // Read after drawn(), when the bubble has stopped moving.
        const QRectF bubble = root->property("bubbleArea").toRectF();
        QVERIFY2(bubble.top() >= 0 && bubble.bottom() <= image.height(),
                 qPrintable(QString("%1 to %2").arg(bubble.top()).arg(bubble.bottom())));
        const qreal tool = m_dock->view()->centers().value(DockTarget::Kind::projects);
        QVERIFY(tool > image.height() / 2);
        // The arrow's position is relative to the bubble's top: a bubble at 10 pointing at a tool
        // at 695 has its arrow at 685.
        QCOMPARE(bubble.top() + root->property("bubbleArrowY").toReal(), tool);
        QQuickItem *add = root->findChild<QQuickItem *>(QStringLiteral("addFolder"));
        QVERIFY(add && add->isVisible());
        // The whole button, not just its top edge, has to lie inside the bubble, so both are
        // compared in scene coordinates.
        const QRectF footer = add->mapRectToScene(QRectF(0, 0, add->width(), add->height()));
        QVERIFY2(bubble.contains(footer), qPrintable(QString::number(footer.bottom())));
    }
};

QUOTARING_GUI_TEST_MAIN(TestDockDrawing)
#include "tst_dockdrawing.moc"
