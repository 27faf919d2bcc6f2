#include "jsoncomments.h"

namespace {

// Tracks whether a walk over JSON text stands inside a string literal.
class StringTracker
{
public:
    // Feeds one character; true while it belongs to a string (its quotes included).
    bool take(QChar c)
    {
        if (m_inString) {
            if (m_escaped)
                m_escaped = false;
            else if (c == QLatin1Char('\\'))
                m_escaped = true;
            else if (c == QLatin1Char('"'))
                m_inString = false;
            return true;
        }
        if (c == QLatin1Char('"')) {
            m_inString = true;
            return true;
        }
        return false;
    }

private:
    bool m_inString = false;
    bool m_escaped = false;
};

QString withoutComments(const QString &text)
{
    QString out;
    out.reserve(text.size());
    StringTracker strings;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (strings.take(c)) {
            out.append(c);
            ++i;
            continue;
        }
        const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            const qsizetype lineFeed = text.indexOf(QLatin1Char('\n'), i + 2);
            if (lineFeed < 0)
                break;
            // A carriage return before the line feed goes with the comment.
            i = lineFeed;
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            // The closing "*" stands at least two places after the opening "/",
            // so "/*/" does not close itself.
            const qsizetype close = text.indexOf(QLatin1String("*/"), i + 2);
            if (close < 0)
                break;
            i = close + 2;
            continue;
        }
        out.append(c);
        ++i;
    }
    return out;
}

bool isJsonSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

bool closesAfterSpace(const QString &text, qsizetype from)
{
    qsizetype i = from;
    while (i < text.size() && isJsonSpace(text.at(i)))
        ++i;
    return i < text.size() && (text.at(i) == QLatin1Char('}') || text.at(i) == QLatin1Char(']'));
}

QString withoutTrailingCommas(const QString &text)
{
    QString out;
    out.reserve(text.size());
    StringTracker strings;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!strings.take(c) && c == QLatin1Char(',') && closesAfterSpace(text, i + 1))
            continue;
        out.append(c);
    }
    return out;
}

}

QString stripJSONComments(const QString &text)
{
    return withoutTrailingCommas(withoutComments(text));
}
