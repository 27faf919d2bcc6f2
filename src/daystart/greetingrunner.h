#pragma once

#include <QString>

#include <chrono>
#include <optional>

// How long one `claude` greeting may run before it is stopped.
constexpr std::chrono::milliseconds greetingTimeLimit{120000};

// Sends one greeting: runs `claude -p --model haiku -- <message>` for a
// profile folder (none: the default profile) and tells whether it exited
// normally with status 0. A run over the time limit is stopped and counts as
// failed; a message that would only run one of claude's own commands (its
// first character "/") is not sent and counts as failed.
// Blocking, so it runs off the main thread.
bool runGreeting(const QString &message, const std::optional<QString> &configDir,
                 std::chrono::milliseconds timeLimit = greetingTimeLimit);
