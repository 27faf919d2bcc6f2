#include "hotkey.h"
#include "otherxclient.h"
#include "testhome.h"
#include "xvfbserver.h"

#include <QApplication>
#include <QStandardPaths>
#include <QThread>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>

namespace {

// Ctrl+Alt+U: a second key whose action marks that every earlier press has been handled.
constexpr KeyCombination marker{0x0075, controlOptionT.modifiers};

}

class TestHotKey : public QObject
{
    Q_OBJECT

public:
    explicit TestHotKey(const QString &display) : m_display(display) {}

private:
    QString m_display;
    int m_presses = 0;
    int m_markers = 0;
    QThread *m_actionThread = nullptr;
    std::unique_ptr<HotKey> m_marker;

    std::unique_ptr<HotKey> hotKey()
    {
        return HotKey::create(controlOptionT, [this] {
            ++m_presses;
            m_actionThread = QThread::currentThread();
        });
    }

    // Types the keys with xdotool, then waits until the marker key's action
    // has run, so every earlier press has been handled too.
    void type(const QStringList &keys)
    {
        const int markers = m_markers;
        QProcess xdotool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", m_display);
        xdotool.setProcessEnvironment(environment);
        xdotool.start(QStandardPaths::findExecutable("xdotool"), QStringList{"key"} + keys + QStringList{"ctrl+alt+u"});
        QVERIFY(xdotool.waitForFinished(30000));
        QCOMPARE(xdotool.exitCode(), 0);
        QTRY_COMPARE(m_markers, markers + 1);
    }

private slots:
    void initTestCase()
    {
        if (m_display.isEmpty())
            QSKIP("Xvfb could not be started");
        QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is needed to press keys");
        m_marker = HotKey::create(marker, [this] { ++m_markers; });
        QVERIFY(m_marker);
    }

    void init() { m_presses = 0; }

    void pressRunsTheActionOnTheMainThread()
    {
        const auto key = hotKey();
        QVERIFY(key);
        type({"ctrl+alt+t"});
        QCOMPARE(m_presses, 1);
        QCOMPARE(m_actionThread, QCoreApplication::instance()->thread());
    }

    void locksDoNotMatterOtherModifiersDo()
    {
        const auto key = hotKey();
        QVERIFY(key);
        type({"Num_Lock", "ctrl+alt+t", "Caps_Lock", "ctrl+alt+t", "Num_Lock", "ctrl+alt+t", "Caps_Lock"});
        QCOMPARE(m_presses, 3);
        type({"ctrl+alt+shift+t", "ctrl+t", "alt+t", "t", "ctrl+alt+super+t"});
        QCOMPARE(m_presses, 3);
    }

    void releaseUnregisters()
    {
        auto key = hotKey();
        QVERIFY(key);
        OtherClient other(m_display);
        QVERIFY(!other.grab());
        key.reset();
        type({"ctrl+alt+t"});
        QCOMPARE(m_presses, 0);
        QVERIFY(other.grab());
    }

    void heldByAnotherProgramFailsQuietly()
    {
        OtherClient other(m_display);
        QVERIFY(other.grab());
        QVERIFY(!hotKey());
        QVERIFY2(other.grab(XCB_MOD_MASK_LOCK), "the failed attempt let go of what it had grabbed");
        other.ungrab();
        type({"ctrl+alt+t"});
        QCOMPARE(m_presses, 0);

        const auto again = hotKey();
        QVERIFY(again);
        type({"ctrl+alt+t"});
        QCOMPARE(m_presses, 1);
    }

    void cleanupTestCase() { m_marker.reset(); }
};

QUOTARING_X11_TEST_MAIN(TestHotKey)

#include "tst_hotkey.moc"
