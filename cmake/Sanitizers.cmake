# KAVEL_SANITIZE builds every target with AddressSanitizer and
# UndefinedBehaviorSanitizer. Undefined behaviour stops the program instead of
# printing a warning, so a test that meets it fails.
#
# KAVEL_FUZZ adds libFuzzer's coverage instrumentation to the same build, for
# the targets of fuzz/. libFuzzer comes with clang only.

if(KAVEL_SANITIZE OR KAVEL_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # With the sanitizers g++ 12 warns of an uninitialised std::function deep
  # inside libstdc++'s std::regex, a known false alarm of that version.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
endif()

if(KAVEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KAVEL_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
