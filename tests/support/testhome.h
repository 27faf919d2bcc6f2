#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

// A private home for one test executable: HOME, XDG_CONFIG_HOME and
// XDG_DATA_HOME point into a temporary folder before Qt reads them, and no
// proxy variable is set.
class TestHome
{
public:
    TestHome();

    QString home() const;
    QString configHome() const;
    QString dataHome() const;

    // Empties the home, the data folder and both settings domains.
    void reset();

private:
    QTemporaryDir m_root;
};

// The one TestHome of the running test executable.
TestHome &testHome();

// Writes an executable script (mode 0755) and returns its path.
QString writeScript(const QString &path, const QByteArray &body);
// Writes a file, creating missing folders; returns its path.
QString writeFile(const QString &path, const QByteArray &contents);
QByteArray readFile(const QString &path);

#define QUOTARING_TEST_MAIN_WITH(AppType, TestObject)                                                        \
    int main(int argc, char *argv[])                                                                         \
    {                                                                                                        \
        testHome();                                                                                          \
        AppType app(argc, argv);                                                                             \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }

#define QUOTARING_TEST_MAIN(TestObject) QUOTARING_TEST_MAIN_WITH(QCoreApplication, TestObject)
#define QUOTARING_GUI_TEST_MAIN(TestObject) QUOTARING_TEST_MAIN_WITH(QApplication, TestObject)
