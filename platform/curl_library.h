// libcurl, opened the first time a request is made rather than when the app
// starts: with its own libraries (TLS, Kerberos, LDAP, ...) it would add a
// third to the libraries the dynamic linker loads before the first frame,
// for a request that many runs never make.
#pragma once

#define CURL_DISABLE_TYPECHECK 1
#include <curl/curl.h>

namespace platform {

// The functions of libcurl the app calls: the member's name, then curl's.
#define MULTIPLOS_CURL_FUNCTIONS(X)                                                                   \
    X(globalInit, curl_global_init) X(easyInit, curl_easy_init) X(easyCleanup, curl_easy_cleanup)    \
    X(easySetopt, curl_easy_setopt) X(easyGetinfo, curl_easy_getinfo)                                \
    X(slistAppend, curl_slist_append) X(slistFreeAll, curl_slist_free_all)                           \
    X(multiInit, curl_multi_init) X(multiCleanup, curl_multi_cleanup)                                \
    X(multiAddHandle, curl_multi_add_handle) X(multiRemoveHandle, curl_multi_remove_handle)          \
    X(multiPerform, curl_multi_perform) X(multiInfoRead, curl_multi_info_read) X(multiPoll, curl_multi_poll)

/// Pointers to those functions, typed as curl's header declares them.
struct CurlLibrary {
#define MULTIPLOS_CURL_MEMBER(member, name) decltype(&::name) member = nullptr;
    MULTIPLOS_CURL_FUNCTIONS(MULTIPLOS_CURL_MEMBER)
#undef MULTIPLOS_CURL_MEMBER
};

/// libcurl, loaded and initialised on the first call; null (with one line
/// on stderr) when it cannot be loaded, and then every request fails as a
/// transport error.
const CurlLibrary* curlLibrary();

}  // namespace platform
