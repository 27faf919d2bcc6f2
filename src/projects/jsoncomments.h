#pragma once

#include <QString>

// Workspace settings are JSON with comments and trailing commas, as the
// editors accept it. This turns such text into strict JSON: line and block
// comments outside strings are dropped, and so is every comma outside strings
// that only white space separates from a closing "}" or "]". Strings are never
// touched.
QString stripJSONComments(const QString &text);
