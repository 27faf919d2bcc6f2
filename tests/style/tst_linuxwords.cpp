#include "testhome.h"

#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>

// The pages' texts tell the truth on Linux: none names a macOS thing, a Mac
// key or a promise the Linux build cannot keep.
class TestLinuxWords : public QObject
{
    Q_OBJECT

private slots:
    void pageTextsNameNoMacThing_data()
    {
        QTest::addColumn<QString>("file");
        QDirIterator pages(QStringLiteral(":/qt/qml/Quotaring"), {QStringLiteral("*.qml")}, QDir::Files,
                           QDirIterator::Subdirectories);
        int count = 0;
        while (pages.hasNext()) {
            const QString file = pages.next();
            QTest::newRow(qPrintable(file)) << file;
            ++count;
        }
        QVERIFY2(count > 20, "the pages are in the resources");
    }

    void pageTextsNameNoMacThing()
    {
        QFETCH(QString, file);
        QFile page(file);
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString source = QString::fromUtf8(page.readAll());
        static const QRegularExpression literal(QStringLiteral("\"(?:[^\"\\\\]|\\\\.)*\""));
        static const QRegularExpression macWords(
            QStringLiteral("\\bMac(Book)?\\b|macOS|Keychain|Finder|in Applications|Control Center|Claude Code panel|"
                           "build\\.sh|menu bar items|\\\\u2303|\\\\u2325|\\\\u2318|[\u2303\u2325\u2318]"));
        for (auto it = literal.globalMatch(source); it.hasNext();) {
            const QString text = it.next().captured();
            QVERIFY2(!macWords.match(text).hasMatch(), qPrintable(text));
        }
    }
};

QUOTARING_TEST_MAIN_WITH(QGuiApplication, TestLinuxWords)
#include "tst_linuxwords.moc"
