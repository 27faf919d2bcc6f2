#include "symbols.h"

#include <QFontDatabase>

#include <iterator>

namespace {

struct SymbolGlyph {
    const char *name;     // the name the views use
    const char *iconName; // the Material Design Icons name, for reading the table
    char32_t codepoint;
};

constexpr SymbolGlyph table[] = {
    {"arrow.triangle.branch", "source-branch", 0xF62C},
    {"arrow.up.forward.app", "open-in-new", 0xF3CC},
    {"checkmark", "check", 0xF12C},
    {"checkmark.circle.fill", "check-circle", 0xF5E0},
    {"chevron.left", "chevron-left", 0xF141},
    {"chevron.up.chevron.down", "unfold-more", 0xF54F},
    {"circle", "checkbox-blank-circle-outline", 0xF130},
    {"circle.dashed", "blur-radial", 0xF0B8},
    {"clock.badge.exclamationmark", "clock-alert", 0xF5CE},
    {"creditcard.fill", "credit-card", 0xF19B},
    {"ellipsis", "dots-horizontal", 0xF1D8},
    {"exclamationmark.triangle", "alert-outline", 0xF02A},
    {"exclamationmark.triangle.fill", "alert", 0xF026},
    {"folder", "folder-outline", 0xF256},
    {"folder.badge.plus", "folder-plus", 0xF257},
    {"folder.fill", "folder", 0xF24B},
    {"gauge.medium", "gauge", 0xF29A},
    {"gearshape.fill", "settings", 0xF493},
    {"hourglass", "timer-sand", 0xF51F},
    {"info.circle.fill", "information", 0xF2FC},
    {"key.fill", "key", 0xF306},
    {"location.fill", "navigation", 0xF390},
    {"lock.trianglebadge.exclamationmark", "lock", 0xF33E},
    {"paperplane", "send", 0xF48A},
    {"person.crop.circle.badge.questionmark", "account-alert", 0xF005},
    {"plus", "plus", 0xF415},
    {"power", "power", 0xF425},
    {"safari", "compass-outline", 0xF18C},
    {"sparkle", "auto-fix", 0xF068},
    {"sunrise.fill", "weather-sunset-up", 0xF59C},
    {"terminal", "console", 0xF18D},
    {"text.badge.xmark", "comment-remove-outline", 0xF187},
    {"xmark.circle.fill", "close-circle", 0xF159},
    {"xmark.octagon.fill", "close-octagon", 0xF15C},
};

}

namespace Symbols {

QString glyph(const QString &name)
{
    for (const SymbolGlyph &symbol : table) {
        if (name == QLatin1String(symbol.name))
            return QString::fromUcs4(&symbol.codepoint, 1);
    }
    return {};
}

QStringList names()
{
    QStringList all;
    all.reserve(qsizetype(std::size(table)));
    for (const SymbolGlyph &symbol : table)
        all.append(QLatin1String(symbol.name));
    return all;
}

QString fontFamily()
{
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/materialdesignicons-webfont.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.first();
    }();
    return family;
}

}
