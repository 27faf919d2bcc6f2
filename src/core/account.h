#pragma once

#include "text.h"

#include <QHash>
#include <QMetaType>
#include <QString>
#include <QUuid>

#include <optional>

// One monitored Claude account: one Claude Code profile folder.
struct Account {
    QUuid id;
    QString name;
    QString badge;
    std::optional<QString> configDir;     // absent: the default profile ~/.claude
    std::optional<QString> chromeProfile; // absent: the default browser

    friend bool operator==(const Account &a, const Account &b)
    {
        return a.id == b.id && canonicallyEqual(a.name, b.name) && canonicallyEqual(a.badge, b.badge)
            && canonicallyEqual(a.configDir, b.configDir)
            && canonicallyEqual(a.chromeProfile, b.chromeProfile);
    }
};

size_t qHash(const Account &account, size_t seed = 0);

Q_DECLARE_METATYPE(Account)
