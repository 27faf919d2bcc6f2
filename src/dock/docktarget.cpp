#include "docktarget.h"

namespace {
const QString accountPrefix = QStringLiteral("account(");
}

QString DockTarget::text() const
{
    switch (m_kind) {
    case Kind::account:
        return accountPrefix + uuidText(m_id) + QLatin1Char(')');
    case Kind::add:
        return QStringLiteral("add");
    case Kind::projects:
        return QStringLiteral("projects");
    case Kind::settings:
        return QStringLiteral("settings");
    }
    return {};
}

std::optional<DockTarget> DockTarget::fromText(const QString &text)
{
    for (Kind kind : {Kind::add, Kind::projects, Kind::settings}) {
        if (text == DockTarget(kind).text())
            return DockTarget(kind);
    }
    if (!text.startsWith(accountPrefix) || !text.endsWith(QLatin1Char(')')))
        return std::nullopt;
    const auto id = parseUuid(text.mid(accountPrefix.size(), text.size() - accountPrefix.size() - 1));
    if (!id)
        return std::nullopt;
    return account(*id);
}

size_t qHash(const DockTarget &target, size_t seed)
{
    if (target.kind() == DockTarget::Kind::account)
        return qHashMulti(seed, int(target.kind()), target.id());
    return qHashMulti(seed, int(target.kind()));
}
