#pragma once

#include <QByteArray>
#include <QStringList>

// While it lives, programs known only by name (terminals, `claude`) are
// looked for in `folders` alone, and no $TERMINAL names one: whatever this
// machine has installed stays out of the test.
class ToolSearchPath
{
public:
    explicit ToolSearchPath(const QStringList &folders);
    ~ToolSearchPath();
    ToolSearchPath(const ToolSearchPath &) = delete;
    ToolSearchPath &operator=(const ToolSearchPath &) = delete;

private:
    QByteArray m_terminal;
};
