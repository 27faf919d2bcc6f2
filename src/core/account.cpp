/*
 * Hashes accounts by the canonical form of their texts, to agree with operator==.
 */
#include "account.h"

namespace {
size_t combineOptional(size_t seed, const std::optional<QString> &value)
{
    // Mixing in presence first keeps an absent value apart from an empty one.
    seed = qHashMulti(seed, value.has_value());
    return value ? qHashMulti(seed, canonical(*value)) : seed;
}
}

size_t qHash(const Account &account, size_t seed)
{
    seed = qHashMulti(seed, account.id, canonical(account.name), canonical(account.badge));
    seed = combineOptional(seed, account.configDir);
    return combineOptional(seed, account.chromeProfile);
}
