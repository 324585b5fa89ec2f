// Wobble framework — a C++ type's full name in dotted form.
#pragma once

#include <string>
#include <typeinfo>

namespace tz::vesk::framework::core {

/// "tz.vesk.framework.core.ServiceAdvertisement" for tz::vesk::framework::core::
/// ServiceAdvertisement: the namespaces and the class joined with dots.
std::string FullTypeName(const std::type_info& type);

}  // namespace tz::vesk::framework::core
