#pragma once

#include <QString>

#include <chrono>
#include <optional>

// How long one `claude` greeting may run before it is stopped.
constexpr std::chrono::milliseconds greetingTimeLimit{120000};

// How one greeting went: nothing when `claude` exited normally with status 0,
// else why not, in a few words for the status line ("claude not found",
// "exit status 3").
using GreetingFailure = std::optional<QString>;

// Sends one greeting: runs `claude -p --model haiku -- <message>` for a
// profile folder (none: the default profile). A run over the time limit is
// stopped and fails; a message that would only run one of claude's own
// commands (its first character "/") is not sent and fails.
// Blocking, so it runs off the main thread.
GreetingFailure runGreeting(const QString &message, const std::optional<QString> &configDir,
                            std::chrono::milliseconds timeLimit = greetingTimeLimit);
