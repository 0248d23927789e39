// The default options of the sanitizers in a -DMULTIPLOS_SANITIZE=ON build,
// linked into every executable: LeakSanitizer reads its suppressions from
// lsan.supp, and a report of undefined behaviour comes with its stack.
// Options given in the environment (LSAN_OPTIONS, UBSAN_OPTIONS) still win.

extern "C" const char* __lsan_default_options() { return "suppressions=" MULTIPLOS_LSAN_SUPPRESSIONS; }

extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }
