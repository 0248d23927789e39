// libcurl, opened the first time a request is made rather than when the app
// starts: with its own libraries (TLS, Kerberos, LDAP, ...) it would add a
// third to the libraries the dynamic linker loads before the first frame,
// for a request that many runs never make.
#pragma once

#define CURL_DISABLE_TYPECHECK 1
#include <curl/curl.h>

namespace platform {

/// The functions of libcurl the app calls.
struct CurlLibrary {
    CURLcode (*globalInit)(long flags);
    CURL* (*easyInit)();
    void (*easyCleanup)(CURL*);
    CURLcode (*easySetopt)(CURL*, CURLoption, ...);
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
    curl_slist* (*slistAppend)(curl_slist*, const char*);
    void (*slistFreeAll)(curl_slist*);
    CURLM* (*multiInit)();
    CURLMcode (*multiCleanup)(CURLM*);
    CURLMcode (*multiAddHandle)(CURLM*, CURL*);
    CURLMcode (*multiRemoveHandle)(CURLM*, CURL*);
    CURLMcode (*multiPerform)(CURLM*, int*);
    CURLMsg* (*multiInfoRead)(CURLM*, int*);
    CURLMcode (*multiPoll)(CURLM*, curl_waitfd[], unsigned, int, int*);
};

/// libcurl, loaded and initialised on the first call; null (with one line
/// on stderr) when it cannot be loaded, and then every request fails as a
/// transport error.
const CurlLibrary* curlLibrary();

}  // namespace platform
