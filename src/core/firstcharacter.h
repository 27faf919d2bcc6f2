#pragma once

#include <QString>

// How many characters the user sees (grapheme clusters, not UTF-16 units).
int characterCount(const QString &text);

// The first user-perceived character (grapheme cluster) of a text; empty for an empty text.
QString firstCharacter(const QString &text);

// The text with its first character upper-cased and the rest unchanged.
QString upperCasedFirst(const QString &text);

// The first `count` user-perceived characters of a text (all of it when shorter).
QString leadingCharacters(const QString &text, int count);
