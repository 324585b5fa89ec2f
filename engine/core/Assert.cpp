// Wobble engine — programmer-error checks through one replaceable handler.
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

// The views need not end in a null character, so both are printed with an explicit length.
void DefaultAssertHandler(std::string_view expression, std::string_view message,
                          const std::source_location& where) {
    std::fprintf(stderr, "%s:%u: assertion failed: %.*s (%.*s)\n", where.file_name(),
                 static_cast<unsigned>(where.line()), static_cast<int>(expression.size()),
                 expression.data(), static_cast<int>(message.size()), message.data());
    std::abort();
}

AssertHandler g_assertHandler = &DefaultAssertHandler;

}  // namespace

// Null restores the default, which keeps the pointer callable at all times.
void SetAssertHandler(AssertHandler handler) {
    g_assertHandler = handler ? handler : &DefaultAssertHandler;
}

AssertHandler GetAssertHandler() {
    return g_assertHandler;
}

// If the installed handler returns, so does this call, and the code after the failed check runs on
// with its condition false.
void AssertFailed(std::string_view expression, std::string_view message,
                  const std::source_location& where) {
    g_assertHandler(expression, message, where);
}

}  // namespace engine
