#pragma once

#include "mainqueue.h"

#include <QThreadPool>

#include <coroutine>
#include <optional>
#include <type_traits>

// Awaited in a coroutine on the main thread: runs a blocking function on the
// shared thread pool and resumes the coroutine with its result through the
// main thread's queue. Name the awaitable before awaiting it: GCC 12 destroys
// temporaries of a co_await expression twice.
template<typename Fn>
class BackgroundCall
{
public:
    using Value = std::invoke_result_t<Fn>;

    explicit BackgroundCall(Fn fn) : m_fn(std::move(fn)) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting)
    {
        MainQueue &queue = MainQueue::instance();
        QThreadPool::globalInstance()->start([this, awaiting, &queue] {
            m_value.emplace(m_fn());
            queue.post([awaiting] { awaiting.resume(); });
        });
    }
    Value await_resume() { return std::move(*m_value); }

private:
    Fn m_fn;
    std::optional<Value> m_value;
};

template<typename Fn>
BackgroundCall<Fn> inBackground(Fn fn)
{
    return BackgroundCall<Fn>(std::move(fn));
}

// Awaited on the main thread: goes on from the main thread's queue, after
// what was queued before, so that many coroutines begun in one turn do their
// first steps over several.
struct QueuedTurn {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting) const
    {
        MainQueue::instance().post([awaiting] { awaiting.resume(); });
    }
    void await_resume() const noexcept {}
};
