// Wobble engine — the text form of a reflected field's current value.
#pragma once

#include <string>

namespace engine {

class Component;
struct FieldInfo;

/// The value of `field` on `component` in the default text forms of the log: True/False,
/// shortest floats, "(x, y, z)" vectors, enumeration names, "null" for a reference that is not
/// set or whose target is gone, the target's name otherwise, and "[a, b]" for lists.
std::string FieldValueText(const FieldInfo& field, const Component& component);

}  // namespace engine
