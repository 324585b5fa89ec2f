// Wobble engine — marking kept-but-free memory for AddressSanitizer.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

/// The engine's pools keep freed blocks instead of returning them to the heap, which would hide
/// a use after free from AddressSanitizer. A pool poisons a block while it is free and unpoisons
/// it when it hands it out again; without the sanitizer both cost nothing.
inline void PoisonMemory(const void* address, std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(address, size);
#else
    (void)address;
    (void)size;
#endif
}

inline void UnpoisonMemory(const void* address, std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(address, size);
#else
    (void)address;
    (void)size;
#endif
}

}  // namespace engine
