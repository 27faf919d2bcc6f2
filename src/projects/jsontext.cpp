#include "jsontext.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {

// As deep as Qt's own JSON reader goes.
constexpr int maximumDepth = 1024;

bool isJsonSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int hexValue(QChar c)
{
    if (isDigit(c))
        return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

class Parser
{
public:
    explicit Parser(const QString &text)
        : m_text(text)
    {
    }

    std::optional<JsonText> document()
    {
        if (m_text.startsWith(QChar(0xFEFF)))
            ++m_at;
        std::optional<JsonText> value = parseValue(0);
        skipSpace();
        if (!value || m_at != m_text.size())
            return std::nullopt;
        return value;
    }

private:
    QChar peek() const { return m_at < m_text.size() ? m_text.at(m_at) : QChar(); }

    void skipSpace()
    {
        while (m_at < m_text.size() && isJsonSpace(m_text.at(m_at)))
            ++m_at;
    }

    bool take(QChar c)
    {
        skipSpace();
        if (peek() != c)
            return false;
        ++m_at;
        return true;
    }

    std::optional<JsonText> parseValue(int depth)
    {
        skipSpace();
        const QChar c = peek();
        if (c == QLatin1Char('{'))
            return depth < maximumDepth ? parseObject(depth + 1) : std::nullopt;
        if (c == QLatin1Char('['))
            return depth < maximumDepth ? parseArray(depth + 1) : std::nullopt;
        if (c == QLatin1Char('"'))
            return scalar(stringEnd());
        if (c == QLatin1Char('-') || isDigit(c))
            return scalar(numberEnd());
        for (const char *literal : {"true", "false", "null"}) {
            if (QStringView(m_text).sliced(m_at).startsWith(QLatin1String(literal)))
                return scalar(m_at + qsizetype(qstrlen(literal)));
        }
        return std::nullopt;
    }

    // The scalar from here to `end`; nothing when `end` is not past here.
    std::optional<JsonText> scalar(qsizetype end)
    {
        if (end <= m_at)
            return std::nullopt;
        JsonText value;
        value.text = m_text.mid(m_at, end - m_at);
        m_at = end;
        return value;
    }

    // Where the string starting here ends (after its closing quote), or here
    // when it is no JSON string.
    qsizetype stringEnd() const
    {
        qsizetype i = m_at + 1;
        while (i < m_text.size()) {
            const QChar c = m_text.at(i);
            if (c == QLatin1Char('"'))
                return i + 1;
            if (c.unicode() < 0x20)
                return m_at;
            if (c == QLatin1Char('\\')) {
                const QChar escaped = i + 1 < m_text.size() ? m_text.at(i + 1) : QChar();
                if (escaped == QLatin1Char('u')) {
                    for (int k = 2; k < 6; ++k) {
                        if (i + k >= m_text.size() || hexValue(m_text.at(i + k)) < 0)
                            return m_at;
                    }
                    i += 6;
                    continue;
                }
                if (!QStringLiteral("\"\\/bfnrt").contains(escaped) || escaped.isNull())
                    return m_at;
                i += 2;
                continue;
            }
            ++i;
        }
        return m_at;
    }

    qsizetype digitsEnd(qsizetype i) const
    {
        while (i < m_text.size() && isDigit(m_text.at(i)))
            ++i;
        return i;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    qsizetype numberEnd() const
    {
        qsizetype i = m_at;
        if (m_text.at(i) == QLatin1Char('-'))
            ++i;
        if (i >= m_text.size() || !isDigit(m_text.at(i)))
            return m_at;
        i = m_text.at(i) == QLatin1Char('0') ? i + 1 : digitsEnd(i);
        if (i < m_text.size() && m_text.at(i) == QLatin1Char('.')) {
            const qsizetype fraction = digitsEnd(i + 1);
            if (fraction == i + 1)
                return m_at;
            i = fraction;
        }
        if (i < m_text.size() && (m_text.at(i) == QLatin1Char('e') || m_text.at(i) == QLatin1Char('E'))) {
            ++i;
            if (i < m_text.size() && (m_text.at(i) == QLatin1Char('+') || m_text.at(i) == QLatin1Char('-')))
                ++i;
            const qsizetype exponent = digitsEnd(i);
            if (exponent == i)
                return m_at;
            i = exponent;
        }
        return i;
    }

    std::optional<JsonText> parseObject(int depth)
    {
        ++m_at;
        JsonText object = JsonText::object();
        if (take(QLatin1Char('}')))
            return object;
        do {
            skipSpace();
            if (peek() != QLatin1Char('"'))
                return std::nullopt;
            const std::optional<JsonText> name = scalar(stringEnd());
            if (!name || !take(QLatin1Char(':')))
                return std::nullopt;
            std::optional<JsonText> value = parseValue(depth);
            if (!value)
                return std::nullopt;
            object.members.append({name->stringValue(), name->text, std::move(*value)});
        } while (take(QLatin1Char(',')));
        if (!take(QLatin1Char('}')))
            return std::nullopt;
        return object;
    }

    std::optional<JsonText> parseArray(int depth)
    {
        ++m_at;
        JsonText array;
        array.kind = JsonText::Kind::array;
        if (take(QLatin1Char(']')))
            return array;
        do {
            std::optional<JsonText> value = parseValue(depth);
            if (!value)
                return std::nullopt;
            array.elements.append(std::move(*value));
        } while (take(QLatin1Char(',')));
        if (!take(QLatin1Char(']')))
            return std::nullopt;
        return array;
    }

    const QString &m_text;
    qsizetype m_at = 0;
};

// A string's text as JSON writes it: quotes, the escapes JSON requires and
// lone surrogates escaped; "/" and other characters as they are.
QString quoted(const QString &value)
{
    QString text = QStringLiteral("\"");
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) {
            text += c;
            text += value.at(++i);
            continue;
        }
        switch (c.unicode()) {
        case '"': text += QStringLiteral("\\\""); break;
        case '\\': text += QStringLiteral("\\\\"); break;
        case '\b': text += QStringLiteral("\\b"); break;
        case '\f': text += QStringLiteral("\\f"); break;
        case '\n': text += QStringLiteral("\\n"); break;
        case '\r': text += QStringLiteral("\\r"); break;
        case '\t': text += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20 || c.isSurrogate())
                text += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                text += c;
        }
    }
    return text + QLatin1Char('"');
}

void writeIndented(const JsonText &value, int indent, QString &out)
{
    const QString inner(4 * (indent + 1), QLatin1Char(' '));
    const QString outer(4 * indent, QLatin1Char(' '));
    switch (value.kind) {
    case JsonText::Kind::scalar:
        out += value.text;
        return;
    case JsonText::Kind::object: {
        const QList<JsonText::Member> &members = value.members;
        out += QStringLiteral("{\n");
        for (qsizetype i = 0; i < members.size(); ++i) {
            out += inner + members.at(i).nameText + QStringLiteral(": ");
            writeIndented(members.at(i).value, indent + 1, out);
            out += i + 1 < members.size() ? QStringLiteral(",\n") : QStringLiteral("\n");
        }
        out += outer + QLatin1Char('}');
        return;
    }
    case JsonText::Kind::array:
        out += QStringLiteral("[\n");
        for (qsizetype i = 0; i < value.elements.size(); ++i) {
            out += inner;
            writeIndented(value.elements.at(i), indent + 1, out);
            out += i + 1 < value.elements.size() ? QStringLiteral(",\n") : QStringLiteral("\n");
        }
        out += outer + QLatin1Char(']');
        return;
    }
}

}

std::optional<JsonText> JsonText::parse(const QString &text)
{
    return Parser(text).document();
}

JsonText JsonText::object()
{
    JsonText value;
    value.kind = Kind::object;
    return value;
}

JsonText JsonText::string(const QString &value)
{
    JsonText text;
    text.text = quoted(value);
    return text;
}

QString JsonText::stringValue() const
{
    if (!isString())
        return {};
    QString value;
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\')) {
            value += c;
            continue;
        }
        const QChar escaped = text.at(++i);
        switch (escaped.unicode()) {
        case 'b': value += QLatin1Char('\b'); break;
        case 'f': value += QLatin1Char('\f'); break;
        case 'n': value += QLatin1Char('\n'); break;
        case 'r': value += QLatin1Char('\r'); break;
        case 't': value += QLatin1Char('\t'); break;
        case 'u': {
            char16_t unit = 0;
            for (int k = 1; k <= 4; ++k)
                unit = char16_t(unit * 16 + hexValue(text.at(i + k)));
            value += QChar(unit);
            i += 4;
            break;
        }
        default: value += escaped;
        }
    }
    return value;
}

const JsonText *JsonText::member(const QString &name) const
{
    for (auto it = members.crbegin(); it != members.crend(); ++it) {
        if (it->name == name)
            return &it->value;
    }
    return nullptr;
}

void JsonText::removeMembers(const QString &name)
{
    members.removeIf([&](const Member &m) { return m.name == name; });
}

void JsonText::setMember(const QString &name, const JsonText &value)
{
    removeMembers(name);
    members.append({name, quoted(name), value});
}

JsonText JsonText::sorted() const
{
    JsonText copy = *this;
    for (Member &m : copy.members)
        m.value = m.value.sorted();
    for (JsonText &element : copy.elements)
        element = element.sorted();
    std::stable_sort(copy.members.begin(), copy.members.end(),
                     [](const Member &a, const Member &b) { return a.name < b.name; });
    return copy;
}

QString JsonText::indentedText() const
{
    QString out;
    writeIndented(*this, 0, out);
    return out;
}

QJsonValue JsonText::toJsonValue() const
{
    switch (kind) {
    case Kind::object: {
        QJsonObject object;
        for (const Member &m : members)
            object.insert(m.name, m.value.toJsonValue());
        return object;
    }
    case Kind::array: {
        QJsonArray array;
        for (const JsonText &element : elements)
            array.append(element.toJsonValue());
        return array;
    }
    case Kind::scalar:
        break;
    }
    if (isString())
        return stringValue();
    if (text == QLatin1String("true") || text == QLatin1String("false"))
        return text == QLatin1String("true");
    if (text == QLatin1String("null"))
        return QJsonValue::Null;
    return text.toDouble();
}

bool operator==(const JsonText &a, const JsonText &b)
{
    return a.kind == b.kind && a.text == b.text && a.members == b.members && a.elements == b.elements;
}
