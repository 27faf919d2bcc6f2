#pragma once

#include <QString>

// Where the benchmarks' helpers live. Kept out of the headers so that only one
// file's compile depends on the checkout's absolute path.
namespace BenchPaths {
QString appBinary();
// A floor program built beside the benchmarks, such as "floor_tray".
QString floorBinary(const QString &name);
}
