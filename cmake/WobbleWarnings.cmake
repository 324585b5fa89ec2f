# One warning policy for every target of the project: warnings are errors.
add_library(wobble_warnings INTERFACE)
target_compile_options(wobble_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Werror
    -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
    -Wimplicit-fallthrough -Wformat=2
    # g++ 12 reports impossible overlaps inside std::string's own copies when it inlines them
    # at -O3 (GCC bug 105329); the warning says nothing about our code there.
    -Wno-restrict)
# -Wnull-dereference is left out: at -O3 g++ 12 raises it inside libstdc++'s streams, and
# null dereferences are what the sanitizer preset catches for real.

add_library(wobble_sanitize INTERFACE)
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
