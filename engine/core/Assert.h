// Wobble engine — programmer-error checks through one replaceable handler.
#pragma once

#include <source_location>
#include <string_view>

namespace engine {

/// Called when a programmer error is detected. The default handler logs the failure and aborts;
/// tests install one that fails the running test instead.
using AssertHandler = void (*)(std::string_view expression, std::string_view message,
                               const std::source_location& where);

void SetAssertHandler(AssertHandler handler);
AssertHandler GetAssertHandler();
void AssertFailed(std::string_view expression, std::string_view message,
                  const std::source_location& where = std::source_location::current());

}  // namespace engine

#define WOBBLE_ASSERT(condition, message)                                                 \
    do {                                                                                  \
        if (!(condition)) [[unlikely]]                                                    \
            ::engine::AssertFailed(#condition, message, std::source_location::current()); \
    } while (false)
