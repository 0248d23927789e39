# -DMULTIPLOS_SANITIZE=ON: the whole tree with AddressSanitizer and
# UndefinedBehaviorSanitizer. Every executable finds the leak suppressions
# of lsan.supp by itself (through lsan_options.cpp), so that ctest in such a
# build reports the leaks of our code and not the font libraries' caches.

add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
add_link_options(-fsanitize=address,undefined)

# Gives every executable below `dir` the sanitizers' default options.
function(multiplos_add_sanitizer_options dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/sanitizer/lsan_options.cpp)
      set_property(SOURCE ${PROJECT_SOURCE_DIR}/tests/sanitizer/lsan_options.cpp TARGET_DIRECTORY ${target}
                   APPEND PROPERTY COMPILE_DEFINITIONS
                   MULTIPLOS_LSAN_SUPPRESSIONS="${PROJECT_SOURCE_DIR}/tests/sanitizer/lsan.supp")
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    multiplos_add_sanitizer_options(${subdir})
  endforeach()
endfunction()
