#include "testpaths.h"

namespace TestPaths {

QString fixturesDir()
{
    return QStringLiteral(QUOTARING_FIXTURES_DIR);
}

QString appBinary()
{
    return QStringLiteral(QUOTARING_APP_BINARY);
}

}
