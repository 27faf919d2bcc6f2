#pragma once

#include <curl/curl.h>

#include <optional>
#include <unordered_set>

// Every socket libcurl has open, learnt from its open and close callbacks,
// so that a connection can be ended from outside libcurl: one whose transfer
// timed out, or all of them after the computer slept. libcurl keeps an
// HTTP/2 connection open for as long as it works on paper, with requests that
// gave up still queued on it.
class CurlSockets
{
public:
    // For CURLOPT_SOCKOPTFUNCTION and CURLOPT_CLOSESOCKETFUNCTION, with this object as their data.
    static int onOpened(void *self, curl_socket_t socket, curlsocktype purpose);
    static int onClosing(void *self, curl_socket_t socket);

    // The connection between these two ports.
    std::optional<curl_socket_t> find(long localPort, long remotePort) const;

    // Ends the connection at once: what is still queued is discarded when
    // libcurl closes the socket, which it does at its next look at it.
    static void drop(curl_socket_t socket);
    void dropAll() const;

private:
    std::unordered_set<curl_socket_t> m_open;
};
