#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// A JSON value that keeps the text of every string, number and literal as the
// file had it, so a document written back holds exactly the values it was
// read with: a 20-digit integer, 1e400 or an escape stay as they were, where
// a QJsonDocument would turn numbers into doubles. Only the layout changes.
struct JsonText {
    enum class Kind { scalar, object, array };

    struct Member;

    Kind kind = Kind::scalar;
    QString text;           // a scalar's own text: "\"a\\u00e9\"", "1e400", "true"
    QList<Member> members;  // an object's members in order, duplicates kept
    QList<JsonText> elements; // an array's elements

    // Strict JSON (RFC 8259) with an optional byte order mark in front; nothing
    // for any other text, or for nesting deeper than a reader would follow.
    static std::optional<JsonText> parse(const QString &text);

    static JsonText object();
    static JsonText string(const QString &value);

    bool isObject() const { return kind == Kind::object; }
    bool isArray() const { return kind == Kind::array; }
    bool isString() const { return kind == Kind::scalar && text.startsWith(QLatin1Char('"')); }
    // A string's value; empty for any other value.
    QString stringValue() const;

    // The member of that name an editor reads: the last of that name.
    const JsonText *member(const QString &name) const;
    void removeMembers(const QString &name);
    // Replaces every member of that name with one member at the end.
    void setMember(const QString &name, const JsonText &value);

    // The members of every object sorted by name (duplicates in their order).
    JsonText sorted() const;
    // Pretty-printed as QJsonDocument::Indented prints.
    QString indentedText() const;

    // The value for Qt's JSON classes; numbers become doubles there.
    QJsonValue toJsonValue() const;

    friend bool operator==(const JsonText &a, const JsonText &b);
};

struct JsonText::Member {
    QString name;    // decoded
    QString nameText; // as written, quotes included
    JsonText value;

    friend bool operator==(const Member &a, const Member &b)
    {
        return a.nameText == b.nameText && a.value == b.value;
    }
};
