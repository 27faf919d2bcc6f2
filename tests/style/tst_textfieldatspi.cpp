#include "quickpage.h"
#include "testhome.h"
#include "testpaths.h"
#include "textfieldaccessible.h"
#include "xvfbserver.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(QuotaringPlugin)

namespace {

// A session bus of the test's own, on which the accessibility bus starts when Qt asks for it.
class SessionBus
{
public:
    ~SessionBus()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    bool start()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (program.isEmpty())
            return false;
        m_process.start(program, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                  QStringLiteral("--print-address=1")});
        QByteArray address;
        while (!address.endsWith('\n')) {
            if (!m_process.waitForReadyRead(10000))
                return false;
            address += m_process.readAllStandardOutput();
        }
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.trimmed());
        return true;
    }

private:
    QProcess m_process;
};

}

// The app's text fields as a screen reader asks them over AT-SPI: the value
// (not the placeholder) as text and no placeholder as description, and an
// answer for every boundary at every offset of an empty, a one-word and a
// multi-line value, the end included, where Qt's own walk never returns.
class TestTextFieldAtspi : public QObject, QuickPage
{
    Q_OBJECT

public:
    explicit TestTextFieldAtspi(bool ready)
        : QuickPage(Lookup::visualTree)
        , m_ready(ready)
    {
    }

private:
    bool m_ready;
    QJsonObject m_fields;

    QJsonArray callsOf(const QString &field) const { return m_fields.value(field).toObject().value("calls").toArray(); }

private slots:
    void initTestCase()
    {
        if (!m_ready)
            QSKIP("no Xvfb or no session bus here");
        const QString python = QStringLiteral("/usr/bin/python3");
        QProcess check;
        check.start(python, {QStringLiteral("-c"), QStringLiteral("import pyatspi")});
        if (!check.waitForFinished(30000) || check.exitCode() != 0)
            QSKIP("Debian's python3-pyatspi is not installed");
        TextFieldAccessible::install();
        startEngine();
        QVERIFY(show(R"(
import QtQuick
import QtQuick.Layouts
import Quotaring
ColumnLayout {
    width: 300
    RoundedTextField { Accessible.name: "Empty"; placeholderText: "Nothing yet" }
    AccountEditorTextField { Accessible.name: "Name"; placeholderText: "Personal"; text: "Work" }
    RoundedTextField { Accessible.name: "Lines"; text: "One two.\nThree four. Five\n" }
}
)"));
        QProcess client;
        client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        client.start(python, {TestPaths::fixturesDir() + "/atspi/textanswers.py",
                              QString::number(QCoreApplication::applicationPid())});
        // The app answers from its event loop, which runs while the client asks.
        QTRY_VERIFY_WITH_TIMEOUT(client.state() == QProcess::NotRunning, 240000);
        QCOMPARE(client.exitCode(), 0);
        m_fields = QJsonDocument::fromJson(client.readAllStandardOutput()).object();
        QCOMPARE(m_fields.keys(), (QStringList{"Empty", "Lines", "Name"}));
    }

    void cleanupTestCase()
    {
        if (m_ready)
            closePage();
    }

    void fieldsGiveTheirValueAndNoPlaceholder_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "Empty" << "";
        QTest::newRow("one word") << "Name" << "Work";
        QTest::newRow("lines") << "Lines" << "One two.\nThree four. Five\n";
    }

    void fieldsGiveTheirValueAndNoPlaceholder()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        const QJsonObject answer = m_fields.value(field).toObject();
        QCOMPARE(answer.value("text").toString(), text);
        QCOMPARE(answer.value("count").toInt(), text.size());
        QCOMPARE(answer.value("description").toString(), QString());
    }

    void everyCallIsAnswered_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("empty") << "Empty";
        QTest::newRow("one word") << "Name";
        QTest::newRow("lines") << "Lines";
    }

    // Offsets -1 to one past the end, seven boundaries, three calls and the attribute run.
    void everyCallIsAnswered()
    {
        QFETCH(QString, field);
        const int count = m_fields.value(field).toObject().value("count").toInt();
        QCOMPARE(callsOf(field).size(), (count + 3) * (7 * 3 + 1));
    }

    void answersNameTheRightPiece_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("boundary");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("piece");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::newRow("empty line") << "Empty" << "at" << "lineStart" << 0 << "" << 0 << 0;
        QTest::newRow("empty word") << "Empty" << "at" << "wordStart" << 0 << "" << 0 << 0;
        QTest::newRow("empty char") << "Empty" << "at" << "char" << 0 << "" << 0 << 0;
        QTest::newRow("empty attributes") << "Empty" << "attributes" << "" << 0 << "" << 0 << 0;
        QTest::newRow("word at its end") << "Name" << "at" << "wordStart" << 4 << "Work" << 0 << 4;
        QTest::newRow("word at its end, ends") << "Name" << "at" << "wordEnd" << 4 << "Work" << 0 << 4;
        QTest::newRow("sentence at its end") << "Name" << "at" << "sentenceStart" << 4 << "Work" << 0 << 4;
        QTest::newRow("line at the start") << "Name" << "at" << "lineStart" << 0 << "Work" << 0 << 4;
        QTest::newRow("line at the end") << "Name" << "at" << "lineStart" << -1 << "Work" << 0 << 4;
        QTest::newRow("char at the end") << "Name" << "at" << "char" << 4 << "" << 4 << 4;
        QTest::newRow("char in the middle") << "Name" << "at" << "char" << 1 << "o" << 1 << 2;
        QTest::newRow("char before the end") << "Name" << "before" << "char" << 4 << "k" << 3 << 4;
        QTest::newRow("word before the first") << "Name" << "before" << "wordStart" << 2 << "" << -1 << -1;
        QTest::newRow("past the end") << "Name" << "at" << "wordStart" << 5 << "" << -1 << -1;
        QTest::newRow("attributes cover the value") << "Name" << "attributes" << "" << 2 << "" << 0 << 4;
        QTest::newRow("first line") << "Lines" << "at" << "lineStart" << 3 << "One two.\n" << 0 << 9;
        QTest::newRow("second line") << "Lines" << "at" << "lineEnd" << 9 << "Three four. Five\n" << 9 << 26;
        QTest::newRow("line after the first") << "Lines" << "after" << "lineStart" << 0 << "Three four. Five\n" << 9 << 26;
        QTest::newRow("empty last line") << "Lines" << "at" << "lineStart" << 26 << "" << 26 << 26;
        QTest::newRow("line before the last") << "Lines" << "before" << "lineStart" << 26 << "Three four. Five\n" << 9 << 26;
        QTest::newRow("word with its space") << "Lines" << "at" << "wordStart" << 1 << "One " << 0 << 4;
        QTest::newRow("word after") << "Lines" << "after" << "wordStart" << 1 << "two.\n" << 4 << 9;
        QTest::newRow("last word at the end") << "Lines" << "at" << "wordStart" << 26 << "Five\n" << 21 << 26;
        QTest::newRow("sentence") << "Lines" << "at" << "sentenceStart" << 12 << "Three four. " << 9 << 21;
        QTest::newRow("nothing after the end") << "Lines" << "after" << "wordStart" << 26 << "" << -1 << -1;
    }

    void answersNameTheRightPiece()
    {
        QFETCH(QString, field);
        QFETCH(QString, call);
        QFETCH(QString, boundary);
        QFETCH(int, offset);
        QFETCH(QString, piece);
        QFETCH(int, start);
        QFETCH(int, end);
        for (const QJsonValue &value : callsOf(field)) {
            const QJsonArray answer = value.toArray();
            if (answer.at(0).toString() != call || answer.at(1).toString() != boundary || answer.at(2).toInt() != offset)
                continue;
            QCOMPARE(answer.at(3).toString(), piece);
            QCOMPARE(answer.at(4).toInt(), start);
            QCOMPARE(answer.at(5).toInt(), end);
            return;
        }
        QFAIL("the call was not asked");
    }
};

int main(int argc, char *argv[])
{
    testHome();
    XvfbServer xvfb;
    SessionBus bus;
    const bool ready = xvfb.start() && bus.start();
    if (ready) {
        qputenv("DISPLAY", xvfb.display().toLatin1());
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    }
    QApplication app(argc, argv);
    TestTextFieldAtspi test(ready);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_textfieldatspi.moc"
