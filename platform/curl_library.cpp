/*
 * Opens libcurl at run time and fills one table of function pointers, which callers reach through
 * curlLibrary(). The table is handed out only when every function was found and curl's global
 * initialisation succeeded.
 */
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
    static CurlLibrary curl;
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "multiplos: sem ligação à rede (%s)\n", dlerror());
        return nullptr;
    }
    bool found = true;
// resolve() stands before `&& found` so that it still runs for the remaining functions after one
// is missing.
#define MULTIPLOS_CURL_RESOLVE(member, name) found = resolve(library, #name, curl.member) && found;
    MULTIPLOS_CURL_FUNCTIONS(MULTIPLOS_CURL_RESOLVE)
#undef MULTIPLOS_CURL_RESOLVE
    if (!found || curl.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        std::fprintf(stderr, "multiplos: sem ligação à rede (libcurl.so.4 is not usable)\n");
        return nullptr;
    }
    return &curl;
}

}  // namespace

// A failed load is remembered too: later calls return the same null without trying again.
const CurlLibrary* curlLibrary() {
    // Static initialisation runs once, also when threads race to it.
    static const CurlLibrary* loaded = load();
    return loaded;
}

}  // namespace platform
