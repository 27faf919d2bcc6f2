/*
 * Loads libcurl at run time and fills a table of its functions, all or nothing: a missing library,
 * a missing function or a failed initialisation gives a message instead of a table.
 */
#include "curllibrary.h"

#include <QLibrary>

namespace {

Result<CurlLibrary, QString> load()
{
    // The soname the headers were written for.
    QLibrary library(QStringLiteral("curl"), 4);
    // QLibrary's destructor does not unload the library, so the pointers outlive this local
    // object.
    if (!library.load())
        return library.errorString();
    CurlLibrary curl;
    bool complete = true;
    const auto find = [&](auto &function, const char *name) {
        // The type comes from the variable passed in, so the compiler cannot tell when a name is
        // paired with the wrong member.
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
        complete = complete && function;
    };
    find(curl.easyInit, "curl_easy_init");
    find(curl.easySetopt, "curl_easy_setopt");
    find(curl.easyGetinfo, "curl_easy_getinfo");
    find(curl.easyStrerror, "curl_easy_strerror");
    find(curl.easyCleanup, "curl_easy_cleanup");
    find(curl.slistAppend, "curl_slist_append");
    find(curl.slistFreeAll, "curl_slist_free_all");
    find(curl.multiInit, "curl_multi_init");
    find(curl.multiSetopt, "curl_multi_setopt");
    find(curl.multiAddHandle, "curl_multi_add_handle");
    find(curl.multiRemoveHandle, "curl_multi_remove_handle");
    find(curl.multiSocketAction, "curl_multi_socket_action");
    find(curl.multiInfoRead, "curl_multi_info_read");
    decltype(&curl_global_init) globalInit = nullptr;
    find(globalInit, "curl_global_init");
    if (!complete)
        return QStringLiteral("%1 lacks functions this program needs").arg(library.fileName());
    // libcurl needs this before its other functions are used, so the table is handed out only
    // afterwards.
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return QStringLiteral("libcurl could not be initialised");
    return curl;
}

}

const Result<CurlLibrary, QString> &CurlLibrary::instance()
{
    // A failure is kept as well: later calls return the same message without another try.
    static const Result<CurlLibrary, QString> loaded = load();
    return loaded;
}
