/*
 * Pairs a fetch state with the one detail it may carry: a time for rateLimited, a text for failed.
 * The static functions of those names fill in the detail; the other kinds need nothing beyond
 * their enum value.
 */
#pragma once

#include "date.h"
#include "text.h"

// The fetch state of one account.
class AccountStatus
{
public:
    enum class Kind {
        rateLimited,
        failed,
        idle,
        loading,
        ok,
        notSignedIn,
        tokenExpired,
        keychainDenied,
        unauthorized,
    };

    AccountStatus() = default;
    // Implicit, so a bare Kind can stand for a status. For rateLimited and failed use the static
    // functions, or the detail stays at its default.
    AccountStatus(Kind kind) : m_kind(kind) {}

    static AccountStatus rateLimited(Date until)
    {
        AccountStatus s(Kind::rateLimited);
        s.m_until = until;
        return s;
    }
    static AccountStatus failed(const QString &message)
    {
        AccountStatus s(Kind::failed);
        s.m_message = message;
        return s;
    }

    Kind kind() const { return m_kind; }
    Date until() const { return m_until; }       // meaningful for rateLimited
    QString message() const { return m_message; } // meaningful for failed

    friend bool operator==(const AccountStatus &a, const AccountStatus &b)
    {
        if (a.m_kind != b.m_kind)
            return false;
        if (a.m_kind == Kind::rateLimited)
            return a.m_until == b.m_until;
        if (a.m_kind == Kind::failed)
            return canonicallyEqual(a.m_message, b.m_message);
        return true;
    }
    // Compares the kind alone, so a failed status equals Kind::failed whatever its message.
    friend bool operator==(const AccountStatus &a, Kind kind) { return a.m_kind == kind; }

private:
    Kind m_kind = Kind::idle;
    Date m_until;
    QString m_message;
};
