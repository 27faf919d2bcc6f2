#pragma once

#include <chrono>

class QProcess;

// Waits for a child to end while the event loop runs, so that the HTTP/2
// usage service's log keeps being read: a parent blocked in
// QProcess::waitForFinished leaves the log's pipe full after about a thousand
// requests, and the service then stops answering mid-run. True when the child
// ended in time with status 0.
bool endedWell(QProcess &child, std::chrono::milliseconds limit);
