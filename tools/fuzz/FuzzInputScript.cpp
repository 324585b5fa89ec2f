// Fuzz target: an input script (--input FILE).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/input/InputScript.h"

// Both results are dropped: a rejected script is a normal outcome, and fresh objects keep one
// input from affecting the next.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::InputScript script;
    engine::LoadError error;
    (void)engine::ParseInputScript(text, "script.json", script, error);
    return 0;
}
