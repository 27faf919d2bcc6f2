#include "dockloader.h"

#include <QCoreApplication>
#include <QLibrary>

namespace DockLoader {

Result<MakeDockPanel, QString> load(const QString &modulePath)
{
    QLibrary module(modulePath);
    // Every symbol now: a module that does not fit the program fails here, not at a later call.
    module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!module.load())
        return module.errorString();
    const char entry[] = "quotaringMakeDockPanel";
    const auto make = reinterpret_cast<MakeDockPanel>(module.resolve(entry));
    if (!make)
        return QStringLiteral("%1 has no %2").arg(modulePath, QLatin1String(entry));
    // The module stays loaded for the rest of the run.
    return make;
}

QString besideProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libquotaring_dock.so");
}

}
