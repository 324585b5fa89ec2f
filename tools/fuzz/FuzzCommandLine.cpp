// Fuzz target: the command line, one argument per NUL-separated piece of the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/src/HostOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    app::HostOptions options;
    std::string error;
    (void)app::ParseCommandLine(args, options, error);
    return 0;
}
