// Fuzz target: a scene or template document through the whole validate-then-build path, with
// the shipped content folder around it, so references to real templates resolve.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/src/GameRuntime.h"
#include "engine/core/Engine.h"
#include "engine/data/ContentLibrary.h"

#ifndef WOBBLE_FUZZ_CONTENT_DIR
#define WOBBLE_FUZZ_CONTENT_DIR "content"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = (app::RegisterAllTypes(), true);
    (void)registered;
    engine::ContentLibrary library(WOBBLE_FUZZ_CONTENT_DIR);
    library.SetDocumentText("fuzz/document.json",
                            std::string(reinterpret_cast<const char*>(data), size));
    engine::LoadError error;
    if (!library.ValidateDocument("fuzz/document.json", error)) return 0;
    engine::Engine engine;
    (void)library.BuildDocument(engine, "fuzz/document.json", nullptr, error);
    return 0;
}
