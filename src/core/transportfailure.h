#pragma once

#include <QString>

#include <curl/curl.h>

// What libcurl tells of a transfer that ended without an answer.
struct TransportFailure {
    CURLcode code = CURLE_OK;
    long osError = 0;          // the system's error number of the last connection attempt
    long certificateCheck = 0; // OpenSSL's verdict on the server's certificate chain, 0 when it passed
    long proxyStatus = 0;      // the proxy's answer to the tunnel request, 0 without a proxy
    QString curlText;          // libcurl's own English, for the failures without a text of their own
};

// The sentence a desktop user reads for a failure: plain words for the common
// cases, libcurl's text for the rare rest.
QString describeTransportFailure(const TransportFailure &failure);

// A request that could only have been sent again after its connection died.
QString connectionLostText();
