#include "toolsearchpath.h"

#include "toolpaths.h"

#include <QtGlobal>

ToolSearchPath::ToolSearchPath(const QStringList &folders)
    : m_terminal(qgetenv("TERMINAL"))
{
    qunsetenv("TERMINAL");
    ToolPaths::setSearchPathOverride(folders);
}

ToolSearchPath::~ToolSearchPath()
{
    ToolPaths::setSearchPathOverride(std::nullopt);
    if (m_terminal.isNull())
        qunsetenv("TERMINAL");
    else
        qputenv("TERMINAL", m_terminal);
}
