#pragma once

#include <QString>
#include <QUuid>

#include <optional>

// Texts compare by Unicode canonical equivalence: both sides in NFC.
inline QString canonical(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C);
}

inline bool canonicallyEqual(const QString &a, const QString &b)
{
    return a == b || canonical(a) == canonical(b);
}

inline bool canonicallyEqual(const std::optional<QString> &a, const std::optional<QString> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || canonicallyEqual(*a, *b);
}

// The canonical text of an account id: 36 characters, upper-case hex digits.
inline QString uuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// Any 8-4-4-4-12 hex text, in either case; nothing for any other text.
std::optional<QUuid> parseUuid(const QString &text);
