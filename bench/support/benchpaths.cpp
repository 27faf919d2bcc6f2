#include "benchpaths.h"

namespace BenchPaths {

QString appBinary()
{
    return QStringLiteral(QUOTARING_APP_BINARY);
}

QString floorBinary(const QString &name)
{
    return QStringLiteral(QUOTARING_BENCH_BINARY_DIR) + QLatin1Char('/') + name;
}

}
