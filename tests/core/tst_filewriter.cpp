#include "filewriter.h"
#include "testhome.h"

#include <QDir>

class TestFileWriter : public QObject
{
    Q_OBJECT

private slots:
    void init() { testHome().reset(); }

    void writesLandInOrder()
    {
        const QString path = testHome().dataHome() + "/summary.json";
        writeFile(path, "old");
        for (int i = 0; i < 200; ++i)
            FileWriter::replace(path, QByteArray::number(i).repeated(1000));
        FileWriter::waitForWrites();
        QCOMPARE(readFile(path), QByteArray("199").repeated(1000));
        // No temporary file is left beside it.
        QCOMPARE(QDir(testHome().dataHome()).entryList(QDir::Files | QDir::Hidden), QStringList{"summary.json"});
    }

    void aFailedWriteChangesNothing()
    {
        const QString folder = testHome().dataHome() + "/accounts.json";
        QDir().mkpath(folder + "/inside");
        FileWriter::replace(folder, "new");
        FileWriter::replace(testHome().dataHome() + "/missing/file.json", "new");
        FileWriter::waitForWrites();
        QVERIFY(QFileInfo(folder + "/inside").isDir());
        QVERIFY(!QFile::exists(testHome().dataHome() + "/missing"));
    }
};

QUOTARING_TEST_MAIN(TestFileWriter)
#include "tst_filewriter.moc"
