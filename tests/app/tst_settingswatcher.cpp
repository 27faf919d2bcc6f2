#include "settings.h"
#include "settingswatcher.h"
#include "testhome.h"

#include <QSignalSpy>

class TestSettingsWatcher : public QObject
{
    Q_OBJECT

private slots:
    void init() { testHome().reset(); }

    void settingsWritesAreNoticed()
    {
        SettingsWatcher watcher;
        QSignalSpy changed(&watcher, &SettingsWatcher::changed);
        Settings().setBool("hotkeyEnabled", false);
        QTRY_VERIFY(changed.count() > 0);
        // The file is replaced on every write; later writes are still seen.
        changed.clear();
        Settings().setBool("hotkeyEnabled", true);
        QTRY_VERIFY(changed.count() > 0);
        changed.clear();
        Settings().setBool("hotkeyEnabled", false);
        QTRY_VERIFY(changed.count() > 0);
    }
};

QUOTARING_TEST_MAIN(TestSettingsWatcher)
#include "tst_settingswatcher.moc"
