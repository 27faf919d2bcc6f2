/*
 * Follows libcurl's sockets through its callbacks and ends connections from outside it. find()
 * picks a socket by its two port numbers, and drop() shuts it down but leaves the descriptor open
 * and in m_open until libcurl closes it through onClosing(). Nothing locks m_open, so these calls
 * must not overlap.
 */
#include "curlsockets.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

long portOf(const sockaddr_storage &address)
{
    switch (address.ss_family) {
    case AF_INET: return ntohs(reinterpret_cast<const sockaddr_in &>(address).sin_port);
    case AF_INET6: return ntohs(reinterpret_cast<const sockaddr_in6 &>(address).sin6_port);
    default: return -1;
    }
}

long port(curl_socket_t socket, int (*lookUp)(int, sockaddr *, socklen_t *))
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    // A socket that is not connected has no peer, so the lookup fails and -1 matches no real port.
    if (lookUp(socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return -1;
    return portOf(address);
}

} // namespace

int CurlSockets::onOpened(void *self, curl_socket_t socket, curlsocktype)
{
    static_cast<CurlSockets *>(self)->m_open.insert(socket);
    return CURL_SOCKOPT_OK;
}

int CurlSockets::onClosing(void *self, curl_socket_t socket)
{
    // Forgotten before the close, after which the system may give the same number to a new socket.
    static_cast<CurlSockets *>(self)->m_open.erase(socket);
    return ::close(socket);
}

std::optional<curl_socket_t> CurlSockets::find(long localPort, long remotePort) const
{
    for (const curl_socket_t socket : m_open) {
        if (port(socket, ::getsockname) == localPort && port(socket, ::getpeername) == remotePort)
            return socket;
    }
    return std::nullopt;
}

void CurlSockets::drop(curl_socket_t socket)
{
    // A reset rather than an orderly close: requests still waiting to be sent
    // must not reach the server later, when the network is back.
    const linger reset{1, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::shutdown(socket, SHUT_RDWR);
}

void CurlSockets::dropAll() const
{
    // drop() leaves m_open unchanged, so the loop's iterators stay valid.
    for (const curl_socket_t socket : m_open)
        drop(socket);
}
