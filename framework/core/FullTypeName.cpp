// Wobble framework — a C++ type's full name in dotted form.
#include "framework/core/FullTypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace tz::vesk::framework::core {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at))
        name.replace(at, 2, ".");
    return name;
}

}  // namespace tz::vesk::framework::core
