#include "platform/curl_library.h"

#include <dlfcn.h>

#include <cstdio>

namespace platform {

namespace {

template <typename Function>
bool resolve(void* library, const char* name, Function& into) {
    into = reinterpret_cast<Function>(dlsym(library, name));
    return into != nullptr;
}

const CurlLibrary* load() {
    static CurlLibrary curl{};
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "multiplos: sem ligação à rede (%s)\n", dlerror());
        return nullptr;
    }
    bool found = resolve(library, "curl_global_init", curl.globalInit) &&
                 resolve(library, "curl_easy_init", curl.easyInit) &&
                 resolve(library, "curl_easy_cleanup", curl.easyCleanup) &&
                 resolve(library, "curl_easy_setopt", curl.easySetopt) &&
                 resolve(library, "curl_easy_getinfo", curl.easyGetinfo) &&
                 resolve(library, "curl_slist_append", curl.slistAppend) &&
                 resolve(library, "curl_slist_free_all", curl.slistFreeAll) &&
                 resolve(library, "curl_multi_init", curl.multiInit) &&
                 resolve(library, "curl_multi_cleanup", curl.multiCleanup) &&
                 resolve(library, "curl_multi_add_handle", curl.multiAddHandle) &&
                 resolve(library, "curl_multi_remove_handle", curl.multiRemoveHandle) &&
                 resolve(library, "curl_multi_perform", curl.multiPerform) &&
                 resolve(library, "curl_multi_info_read", curl.multiInfoRead) &&
                 resolve(library, "curl_multi_poll", curl.multiPoll);
    if (!found || curl.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        std::fprintf(stderr, "multiplos: sem ligação à rede (libcurl.so.4 is not usable)\n");
        return nullptr;
    }
    return &curl;
}

}  // namespace

const CurlLibrary* curlLibrary() {
    // Static initialisation runs once, also when threads race to it.
    static const CurlLibrary* loaded = load();
    return loaded;
}

}  // namespace platform
