#include "platform/alsa_messages.h"

#include <dlfcn.h>

namespace platform {

namespace {

// snd_lib_error_handler_t of <alsa/error.h>, declared here so that the
// build needs no ALSA headers: SDL opens the library itself at run time.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* format, ...);
using SetErrorHandler = int (*)(ErrorHandler);

void dropMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void silenceAlsaMessages() {
    static const bool done = [] {
        // The same library SDL opens by this name later; kept open so that
        // the handler stays set for the whole run.
        void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa) return false;
        auto set = reinterpret_cast<SetErrorHandler>(::dlsym(alsa, "snd_lib_error_set_handler"));
        return set && set(&dropMessage) == 0;
    }();
    (void)done;
}

}  // namespace platform
