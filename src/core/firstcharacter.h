#pragma once

#include <QString>

// The first user-perceived character (grapheme cluster) of a text; empty for an empty text.
QString firstCharacter(const QString &text);

// The text with its first character upper-cased and the rest unchanged.
QString upperCasedFirst(const QString &text);
