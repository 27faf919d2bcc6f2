/*
 * Turns a failed libcurl transfer into one sentence for the user. The proxy's status is looked at
 * first, then the curl code chooses the text. Two codes are refined further: a failed connection
 * by the system's error number, and a failed certificate check by OpenSSL's verdict. Codes without
 * a sentence here fall through to libcurl's own text.
 */
#include "transportfailure.h"

#include <cerrno>

namespace {

// OpenSSL's X509_V_ERR_* numbers, fixed by its ABI.
enum CertificateCheck : long {
    unspecified = 1,
    issuerUnknown = 2,
    notYetValid = 9,
    expired = 10,
    selfSigned = 18,
    selfSignedInChain = 19,
    localIssuerUnknown = 20,
    leafUnverifiable = 21,
    revoked = 23,
    untrusted = 27,
    hostnameMismatch = 62,
};

QString secureConnectionFailed(const QString &why)
{
    const QString text = QStringLiteral("A secure connection to the server could not be made");
    // Adds the full stop itself, so a reason must come without one: "its certificate has expired"
    // ends up after a colon, and an empty reason closes the sentence directly.
    return why.isEmpty() ? text + u'.' : text + QStringLiteral(": ") + why + u'.';
}

QString certificateProblem(long check)
{
    // The value is a plain long, so a verdict not named above, such as 24, reaches the default and
    // is still described.
    switch (check) {
    // libcurl checks the name itself, before it takes OpenSSL's verdict, so a
    // mismatch leaves the verdict unset or unspecified.
    case 0:
    case unspecified:
    case hostnameMismatch: return QStringLiteral("its certificate was issued for another server");
    // These verdicts differ in where the chain broke, but the user reads one reason for them all.
    case issuerUnknown:
    case selfSigned:
    case selfSignedInChain:
    case localIssuerUnknown:
    case leafUnverifiable:
    case untrusted: return QStringLiteral("its certificate is not trusted");
    case expired: return QStringLiteral("its certificate has expired");
    case notYetValid: return QStringLiteral("its certificate is not valid yet");
    case revoked: return QStringLiteral("its certificate has been revoked");
    default: return QStringLiteral("its certificate could not be checked");
    }
}

} // namespace

QString connectionLostText()
{
    return QStringLiteral("The network connection was lost.");
}

QString describeTransportFailure(const TransportFailure &failure)
{
    // A proxy that answers the tunnel request with an error ends the transfer
    // as a receive error.
    if (failure.proxyStatus >= 300)
        return QStringLiteral("The proxy server refused the connection.");
    switch (failure.code) {
    case CURLE_COULDNT_RESOLVE_PROXY: return QStringLiteral("The proxy server could not be found.");
    case CURLE_PROXY: return QStringLiteral("The proxy server refused the connection.");
    case CURLE_COULDNT_RESOLVE_HOST: return QStringLiteral("The server could not be found.");
    case CURLE_COULDNT_CONNECT:
        // The system's error number separates a missing route from a server that does not take the
        // connection: ENETUNREACH reads as offline, ECONNREFUSED as could not connect.
        switch (failure.osError) {
        case ENETUNREACH:
        case ENETDOWN:
        case EHOSTUNREACH: return QStringLiteral("The internet connection appears to be offline.");
        default: return QStringLiteral("Could not connect to the server.");
        }
    case CURLE_OPERATION_TIMEDOUT: return QStringLiteral("The request timed out.");
    case CURLE_PEER_FAILED_VERIFICATION: return secureConnectionFailed(certificateProblem(failure.certificateCheck));
    case CURLE_SSL_CACERT_BADFILE:
        return secureConnectionFailed(QStringLiteral("the certificates this system trusts could not be read"));
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    // The verdict is not consulted for this group, so the sentence names no reason; a verdict of 0
    // would otherwise blame the server's name.
    case CURLE_SSL_CLIENTCERT: return secureConnectionFailed({});
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: return connectionLostText();
    // Passed on as it came, so it is empty when the caller filled in no curlText.
    default: return failure.curlText;
    }
}
