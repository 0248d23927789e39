# The hardening of Debian's own packages (dpkg-buildflags with
# hardening=+all on amd64): checked buffer functions, stack protector,
# format strings that are errors when unsafe, position-independent
# executables, and relocations read-only (relro) and resolved at start
# (bindnow). The packages are made from this build, so they carry them.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|amd64|i.86")
  add_compile_options(-fcf-protection)
endif()
# The checked functions need the optimiser: not in a Debug build.
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
add_link_options(-Wl,-z,relro -Wl,-z,now)
