#pragma once

#include "account.h"

#include <QHash>
#include <QString>
#include <QUuid>

#include <optional>

// An item of the dock's strip.
class DockTarget
{
public:
    enum class Kind { account, add, projects, settings };

    DockTarget(Kind kind) : m_kind(kind) {}
    static DockTarget account(const QUuid &id)
    {
        DockTarget target(Kind::account);
        target.m_id = id;
        return target;
    }

    Kind kind() const { return m_kind; }
    QUuid id() const { return m_id; } // meaningful for account

    // The case name, and for an account its id in parentheses: "account(<ID>)".
    QString text() const;
    // The inverse of text(); nothing for any other text.
    static std::optional<DockTarget> fromText(const QString &text);

    friend bool operator==(const DockTarget &a, const DockTarget &b)
    {
        return a.m_kind == b.m_kind && (a.m_kind != Kind::account || a.m_id == b.m_id);
    }

private:
    Kind m_kind;
    QUuid m_id;
};

size_t qHash(const DockTarget &target, size_t seed = 0);

// What the dock's bubble shows.
class Screen
{
public:
    enum class Kind { edit, fixMixup, main, settings };

    Screen(Kind kind = Kind::main) : m_kind(kind) {}
    static Screen edit(const Account &account, bool isNew)
    {
        Screen screen(Kind::edit);
        screen.m_account = account;
        screen.m_isNew = isNew;
        return screen;
    }
    static Screen fixMixup(const Account &account)
    {
        Screen screen(Kind::fixMixup);
        screen.m_account = account;
        return screen;
    }

    Kind kind() const { return m_kind; }
    const Account &account() const { return m_account; } // edit, fixMixup
    bool isNew() const { return m_isNew; }               // edit

private:
    Kind m_kind;
    Account m_account;
    bool m_isNew = false;
};
