#pragma once

#include <QMutex>

#include <utility>

// A value that threads share, read and replaced whole under its own lock.
template <typename T>
class LockedValue
{
public:
    T get() const
    {
        QMutexLocker lock(&m_mutex);
        return m_value;
    }

    void set(T value)
    {
        QMutexLocker lock(&m_mutex);
        m_value = std::move(value);
    }

private:
    mutable QMutex m_mutex;
    T m_value{};
};
