#pragma once

#include <QString>

// Where the test fixtures and the built app live. Kept out of the headers so
// that only one file's compile depends on the checkout's absolute path.
namespace TestPaths {
QString fixturesDir();
QString appBinary();
}
