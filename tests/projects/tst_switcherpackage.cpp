/*
 * Unpacks the editor extension package made by the build and checks that its parts agree with each
 * other. The setup step finds the package, lets python3 verify and extract it, and keeps the entry
 * names and the parsed package.json for the tests, which only read them. Most checks take
 * package.json as the reference and compare the file name, the XML manifest and the list of
 * entries with it. XML files are flattened into a list of start elements, in which attribute
 * values are then looked up.
 */
#include "editors.h"
#include "testhome.h"
#include "testpaths.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace {

// Unpacks with python3's zipfile, which also checks every entry's checksum;
// prints the entry names in archive order.
const char *const unpackScript = "import sys, zipfile\n"
                                 "with zipfile.ZipFile(sys.argv[1]) as z:\n"
                                 "    bad = z.testzip()\n"
                                 "    if bad: sys.exit('damaged entry ' + bad)\n"
                                 "    print('\\n'.join(z.namelist()))\n"
                                 "    z.extractall(sys.argv[2])\n";

// Bytes that don't parse, or hold no object at the top, give an empty object, so a broken
// package.json shows up as failed comparisons in the tests.
QJsonObject jsonObject(const QByteArray &bytes)
{
    return QJsonDocument::fromJson(bytes).object();
}

struct Element {
    QString name;
    QXmlStreamAttributes attributes;
};

// The start elements of an XML document in order; none when it does not parse.
QList<Element> elements(const QByteArray &xml)
{
    QList<Element> found;
    QXmlStreamReader reader(xml);
    // atEnd() also becomes true after a parse error, which ends the loop on broken XML.
    while (!reader.atEnd()) {
        // name() is only a view that the next read invalidates, so it is copied into a string.
        if (reader.readNext() == QXmlStreamReader::StartElement)
            found.append({reader.name().toString(), reader.attributes()});
    }
    return reader.hasError() ? QList<Element>() : found;
}

// The attribute of the first element with that name whose other attributes match.
QString attribute(const QList<Element> &elements, const QString &name, const QString &attribute,
                  const QString &whereKey = {}, const QString &whereValue = {})
{
    // Without a whereKey the first element of that name decides. A missing element and a missing
    // attribute both give an empty string, so callers can't tell them apart.
    for (const Element &element : elements) {
        if (element.name == name && (whereKey.isEmpty() || element.attributes.value(whereKey) == whereValue))
            return element.attributes.value(attribute).toString();
    }
    return {};
}

}

// The package the build puts among the app's resources, opened as the
// editors open it.
class TestSwitcherPackage : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests; when a check in here fails, Qt Test runs none of them, so they
    // can rely on the members being filled.
    void initTestCase()
    {
        Editors::setResourcesDirectory(QFileInfo(TestPaths::appBinary()).absolutePath() + "/../share/quotaring");
        const std::optional<QString> package = Editors::switcherPackageURL();
        QVERIFY2(package, "the build made no switcher package");
        m_package = *package;

        QVERIFY(m_unpacked.isValid());
        QProcess python;
        // The arguments go to python3 without a shell, so paths with spaces arrive whole as
        // sys.argv[1] and sys.argv[2].
        python.start(QStandardPaths::findExecutable("python3"), {"-c", unpackScript, m_package, m_unpacked.path()});
        QVERIFY(python.waitForFinished());
        // The exit code means something only after a normal exit, so both are checked. The message
        // is what python wrote, such as the name of a damaged entry.
        QVERIFY2(python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0,
                 python.readAllStandardError().constData());
        // print ends with a line break, which would otherwise add an empty last name.
        m_entries = QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        m_packageJson = jsonObject(readFile(m_unpacked.filePath("extension/package.json")));
    }

    void identityAndFileName()
    {
        QCOMPARE(m_packageJson.value("publisher").toString(), "quotaring");
        QCOMPARE(m_packageJson.value("name").toString(), "claude-account-switcher");
        const QString version = m_packageJson.value("version").toString();
        QVERIFY(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(version).hasMatch());
        // Version 1.2.3 must give claude-account-switcher-1.2.3.vsix. The pattern above admits
        // three plain numbers, so a suffix such as -beta fails.
        QCOMPARE(QFileInfo(m_package).fileName(), "claude-account-switcher-" + version + ".vsix");
        QVERIFY(!m_packageJson.value("engines").toObject().value("vscode").toString().isEmpty());
    }

    void entries()
    {
        QVERIFY(m_entries.contains("extension.vsixmanifest"));
        QVERIFY(m_entries.contains("[Content_Types].xml"));
        QVERIFY(m_entries.contains("extension/package.json"));
        for (const QString &entry : m_entries)
            QVERIFY2(entry == "extension.vsixmanifest" || entry == "[Content_Types].xml" || entry.startsWith("extension/"),
                     qPrintable(entry));
    }

    // A module left out of the package would only fail inside the editor.
    void codeIsComplete()
    {
        // A main of "./extension.js" gives "extension/./extension.js", which cleanPath shortens to
        // the form used in the archive. The value has to include its .js suffix to match an entry.
        const QString main = QDir::cleanPath("extension/" + m_packageJson.value("main").toString());
        QVERIFY2(m_entries.contains(main), qPrintable(main));
        // Matches single-quoted names of sibling modules without a suffix: require('./a-b') asks
        // for extension/a-b.js. Modules required in another form aren't counted.
        const QRegularExpression localRequire("require\\('\\./([\\w-]+)'\\)");
        int modules = 0;
        for (const QString &entry : m_entries) {
            if (!entry.endsWith(".js"))
                continue;
            const QString code = QString::fromUtf8(readFile(m_unpacked.filePath(entry)));
            for (const QRegularExpressionMatch &match : localRequire.globalMatch(code)) {
                QVERIFY2(m_entries.contains("extension/" + match.captured(1) + ".js"), qPrintable(match.captured(0)));
                ++modules;
            }
        }
        // Without this the test would pass when the pattern matched nothing at all.
        QVERIFY(modules > 0);
    }

    void readsTheWorkspaceSetting()
    {
        const QJsonObject properties =
            m_packageJson.value("contributes").toObject().value("configuration").toObject().value("properties").toObject();
        // The dot is part of the key, not a step into a nested object.
        QCOMPARE(properties.value("quotaring.configDir").toObject().value("type").toString(), "string");
    }

    void manifestMatchesThePackage()
    {
        const QList<Element> manifest = elements(readFile(m_unpacked.filePath("extension.vsixmanifest")));
        QVERIFY(!manifest.isEmpty());
        // Start elements are kept in document order, so the first one is the root.
        QCOMPARE(manifest.first().name, "PackageManifest");
        QCOMPARE(attribute(manifest, "Identity", "Id"), m_packageJson.value("name").toString());
        QCOMPARE(attribute(manifest, "Identity", "Publisher"), m_packageJson.value("publisher").toString());
        QCOMPARE(attribute(manifest, "Identity", "Version"), m_packageJson.value("version").toString());
        QCOMPARE(attribute(manifest, "Property", "Value", "Id", "Microsoft.VisualStudio.Code.Engine"),
                 m_packageJson.value("engines").toObject().value("vscode").toString());
        QCOMPARE(attribute(manifest, "InstallationTarget", "Id"), "Microsoft.VisualStudio.Code");
        QCOMPARE(attribute(manifest, "Asset", "Path", "Type", "Microsoft.VisualStudio.Code.Manifest"),
                 "extension/package.json");
    }

    // What the marketplace's packer asks of a package before it packs one without warnings.
    void carriesItsSourceAndLicence()
    {
        const QString repository = m_packageJson.value("repository").toObject().value("url").toString();
        QVERIFY(repository.startsWith("https://"));
        QVERIFY(m_entries.contains("extension/LICENSE.txt"));
        QVERIFY(!readFile(m_unpacked.filePath("extension/LICENSE.txt")).trimmed().isEmpty());
        const QList<Element> manifest = elements(readFile(m_unpacked.filePath("extension.vsixmanifest")));
        QCOMPARE(attribute(manifest, "Asset", "Path", "Type", "Microsoft.VisualStudio.Services.Content.License"),
                 "extension/LICENSE.txt");
        QCOMPARE(attribute(manifest, "Property", "Value", "Id", "Microsoft.VisualStudio.Services.Links.Source"), repository);
        // The licence path is element text, which elements() doesn't keep, so the manifest is read
        // a second time.
        QXmlStreamReader reader(readFile(m_unpacked.filePath("extension.vsixmanifest")));
        // The first call enters the root and the second its first child, which must therefore be
        // Metadata.
        QVERIFY(reader.readNextStartElement() && reader.readNextStartElement() && reader.name() == u"Metadata");
        QString licence;
        // Visits the direct children of Metadata and stops at its end tag. Each child has to be
        // consumed whole, or the next call would descend into it.
        while (reader.readNextStartElement()) {
            if (reader.name() == u"License")
                licence = reader.readElementText();
            else
                reader.skipCurrentElement();
        }
        QCOMPARE(licence, "extension/LICENSE.txt");
    }

    void everyEntryHasAContentType()
    {
        const QList<Element> types = elements(readFile(m_unpacked.filePath("[Content_Types].xml")));
        QVERIFY(!types.isEmpty());
        for (const QString &entry : m_entries) {
            // The types file declares the others and is exempt. Extensions are looked up with
            // their dot, so package.json needs a Default for ".json".
            if (entry != "[Content_Types].xml")
                QVERIFY2(!attribute(types, "Default", "ContentType", "Extension", "." + QFileInfo(entry).suffix()).isEmpty(),
                         qPrintable(entry));
        }
    }

private:
    QString m_package;
    // The unpacked files are deleted together with the test object.
    QTemporaryDir m_unpacked;
    QStringList m_entries;
    QJsonObject m_packageJson;
};

QUOTARING_TEST_MAIN(TestSwitcherPackage)
#include "tst_switcherpackage.moc"
