# One warning policy for every target of the project: warnings are errors.
add_library(wobble_warnings INTERFACE)
target_compile_options(wobble_warnings INTERFACE
    -Wall -Wextra -Wpedantic $<$<NOT:$<BOOL:${WOBBLE_FUZZ}>>:-Werror>
    -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
    -Wimplicit-fallthrough -Wformat=2)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ 12 reports impossible overlaps inside std::string's own copies when it inlines them
    # at -O3 (GCC bug 105329); the warning says nothing about our code there.
    target_compile_options(wobble_warnings INTERFACE -Wno-restrict)
endif()
# -Wnull-dereference is left out: at -O3 g++ 12 raises it inside libstdc++'s streams, and
# null dereferences are what the sanitizer preset catches for real.

add_library(wobble_sanitize INTERFACE)
# The fuzz preset: clang's libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer on
# every library, so the fuzz targets see into all the code they call. g++ is the compiler whose
# warnings gate the project; clang's own warnings do not stop a fuzz build.
if(WOBBLE_FUZZ)
    target_compile_options(wobble_sanitize INTERFACE
        -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined
        # clang 14 cannot emit the function-type check in coroutine frames ("Cannot represent
        # a difference across sections"); the rest of UBSan stays on.
        -fno-sanitize=function
        -include ${PROJECT_SOURCE_DIR}/tools/fuzz/SourceLocationShim.h)
    target_link_options(wobble_sanitize INTERFACE -fsanitize=address,undefined)
endif()
if(WOBBLE_SANITIZE)
    target_compile_options(wobble_sanitize INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(wobble_sanitize INTERFACE -fsanitize=address,undefined)
endif()
# ThreadSanitizer cannot share a build with AddressSanitizer; the tsan preset checks the code
# that runs on the deform worker.
if(WOBBLE_TSAN)
    if(WOBBLE_SANITIZE)
        message(FATAL_ERROR "WOBBLE_TSAN and WOBBLE_SANITIZE cannot be combined")
    endif()
    target_compile_options(wobble_sanitize INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(wobble_sanitize INTERFACE -fsanitize=thread)
endif()
