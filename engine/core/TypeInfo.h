// Wobble engine — field and operation reflection of component types.
//
// Every component type describes itself once (`static void Reflect(TypeBuilder<T>&)`): its
// fields with their kinds and its named operations. That one description serves loading from
// data, cloning with reference remapping, validation, watching values and delayed invocation by
// name. The JSON side lives in engine/data; nothing here knows a file format.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class ObjectMemory;
class TypeInfo;

enum class FieldKind : std::uint8_t {
    Bool,
    Int,  ///< 32-bit signed
    Float,
    String,
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Color,
    Enum,  ///< stored as its underlying int; named by an EnumNames table
    Ref,   ///< Ref<T> to a scene object, a component or an asset
    List,  ///< std::vector of one of the kinds above
};

std::string_view FieldKindName(FieldKind kind);

/// What a Ref field may point at: a name for messages and a type test.
struct RefTarget {
    std::string_view (*typeName)() = nullptr;  ///< looked up late: the target may register later
    bool (*accepts)(const Object* object) = nullptr;
};

/// Type-erased std::vector operations for list fields.
struct ListOps {
    std::size_t (*size)(const void* list);
    void (*resize)(void* list, std::size_t count);
    void* (*element)(void* list, std::size_t index);
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    FieldKind elementKind = FieldKind::Int;  ///< for List
    /// Serialised fields are loaded from data and copied by clones. The others are run-time
    /// state: readable (watch, tests) but never loaded or copied.
    bool serialized = true;
    /// Address of the field inside a component of the declaring type; null for a computed
    /// property, which has `readText` only.
    void* (*address)(Component& component) = nullptr;
    /// Copies the field's value (the whole list for List) from one component to another.
    void (*copy)(Component& to, const Component& from) = nullptr;
    /// Text of a computed property.
    std::string (*readText)(const Component& component) = nullptr;
    RefTarget refTarget{};                   ///< for Ref and List of Ref
    std::span<const EnumEntry> enumEntries;  ///< for Enum and List of Enum
    const ListOps* list = nullptr;           ///< for List
    /// For Int and List of Int: the whole numbers data may give. Size-like fields (counts that
    /// the component allocates for) declare a sane maximum so a hostile file cannot ask for
    /// gigabytes; the rest take any 32-bit integer.
    std::int64_t minValue = std::numeric_limits<std::int32_t>::min();
    std::int64_t maxValue = std::numeric_limits<std::int32_t>::max();
    /// For String: the text names an audio clip (see AudioClip), which the content validator
    /// checks against the sound folders; a loader takes any text.
    bool clipName = false;
};

/// The id inside a Ref field: every Ref<T> is exactly one ObjectId, so loaders and clones can
/// read and write reference fields without knowing T (check `refTarget.accepts` first).
inline ObjectId& RefIdAt(void* address) {
    return *static_cast<ObjectId*>(address);
}
static_assert(sizeof(Ref<Object>) == sizeof(ObjectId) && std::is_standard_layout_v<Ref<Object>>);

struct OperationInfo {
    std::string name;
    void (*invoke)(Component& component);
};

class TypeInfo {
public:
    const std::string& Name() const { return _name; }
    const TypeInfo* Base() const { return _base; }
    /// Makes a default-constructed component of this type (fields at their defaults).
    std::unique_ptr<Component> Create() const {
        return std::unique_ptr<Component>(_create(nullptr));
    }
    /// A new component of this type, in an engine's object memory.
    std::unique_ptr<Component> Create(ObjectMemory& memory) const {
        return std::unique_ptr<Component>(_create(&memory));
    }
    /// Is `component` of this type or of a type derived from it?
    bool IsInstance(const Component& component) const { return _isInstance(&component); }
    bool IsAbstract() const { return _create == nullptr; }

    /// Own fields, then nothing else; see AllFields for the inherited ones.
    std::span<const FieldInfo> OwnFields() const { return _fields; }
    /// Base fields first, in declaration order. Made once, at the first call after the type is
    /// described: copying and loading ask for it for every component they make.
    const std::vector<const FieldInfo*>& AllFields() const;
    /// Does a component of this type hold serialised references (a Ref field, or a list of
    /// them) that a copy must remap? Known with AllFields, so a copy of components that hold
    /// none skips its walk over them.
    bool HoldsReferences() const {
        AllFields();
        return _holdsReferences;
    }
    const FieldInfo* FindField(std::string_view name) const;
    const OperationInfo* FindOperation(std::string_view name) const;

    /// Is a component of exactly this type also a `T`? `sample` is one such component, asked
    /// when the question is new. The answers are kept, a few per type, so that looking a
    /// component up by type costs pointer comparisons rather than dynamic_cast's walk of the
    /// class hierarchy, which compares type names as strings at every step.
    template <class T>
    bool Is(const Component& sample) const;

    /// The per-frame hooks (Component::FrameHook bits) this type leaves to Component's
    /// defaults, as found when a default ran for one of its components: every component of the
    /// type shares them, so the engine stops calling them on all of its components.
    std::uint8_t UnusedFrameHooks() const { return _unusedFrameHooks; }
    void MarkFrameHookUnused(std::uint8_t hook) const { _unusedFrameHooks |= hook; }

    /// Does the type override one of the trigger or collision callbacks? The physics step
    /// leaves out the contacts of a trigger pair that no component on either side hears.
    bool HearsContacts() const { return _hearsContacts; }

private:
    template <class T>
    friend class TypeBuilder;
    friend class TypeRegistry;
    template <class T>
    friend const TypeInfo& RegisterType(std::string name);

    std::string _name;
    const TypeInfo* _base = nullptr;
    Component* (*_create)(ObjectMemory* memory) = nullptr;
    bool (*_isInstance)(const Component*) = nullptr;
    std::vector<FieldInfo> _fields;
    std::vector<OperationInfo> _operations;
    mutable std::vector<const FieldInfo*> _allFields;
    mutable bool _allFieldsMade = false;
    mutable bool _holdsReferences = false;
    mutable std::uint8_t _unusedFrameHooks = 0;
    bool _hearsContacts = true;

    struct CastAnswer {
        const std::type_info* target = nullptr;
        bool is = false;
    };
    /// A fixed number, so an answer is never the reason a frame allocates; questions beyond it
    /// are answered by dynamic_cast each time.
    static constexpr std::size_t CAST_ANSWERS = 16;
    /// The answers are kept in a table four times their number, at a slot hashed from the
    /// question, so a lookup usually reads one slot instead of scanning every answer kept
    /// (every GetComponent asks once per component it passes).
    static constexpr std::size_t CAST_SLOTS = 4 * CAST_ANSWERS;
    static std::size_t CastSlot(const std::type_info* target) {
        // Fibonacci hashing: type_info objects lie a few words apart, and the multiplication
        // spreads those nearby addresses over the whole table.
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(target));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 58);
    }
    static_assert(CAST_SLOTS == std::size_t{1} << 6, "the hash keeps 6 bits");
    mutable std::array<CastAnswer, CAST_SLOTS> _castAnswers{};
    mutable std::size_t _castAnswerCount = 0;
};

template <class T>
bool TypeInfo::Is(const Component& sample) const {
    const std::type_info* target = &typeid(T);
    // Open addressing: at most CAST_ANSWERS of the slots are taken, so the probe always reaches
    // the question's slot or an empty one.
    std::size_t slot = CastSlot(target);
    for (; _castAnswers[slot].target; slot = (slot + 1) & (CAST_SLOTS - 1))
        if (_castAnswers[slot].target == target) return _castAnswers[slot].is;
    const bool is = dynamic_cast<const T*>(&sample) != nullptr;
    if (_castAnswerCount < CAST_ANSWERS) {
        _castAnswers[slot] = {target, is};
        ++_castAnswerCount;
    }
    return is;
}

/// All reflected types by name. Types are registered at start-up by explicit calls
/// (RegisterEngineTypes, the game's registration), never by static initialisers, so nothing
/// depends on link order. Read-only after start-up.
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    std::vector<const TypeInfo*> All() const;

    TypeInfo& Add(std::string name, std::type_index type);

private:
    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::unordered_map<std::string, TypeInfo*> _byName;
    std::unordered_map<std::type_index, TypeInfo*> _byType;
};

namespace reflection_detail {

template <class F>
struct FieldTraits;

template <class F>
constexpr FieldKind KindOf() {
    if constexpr (std::is_same_v<F, bool>)
        return FieldKind::Bool;
    else if constexpr (std::is_same_v<F, int> || std::is_same_v<F, std::int32_t>)
        return FieldKind::Int;
    else if constexpr (std::is_same_v<F, float>)
        return FieldKind::Float;
    else if constexpr (std::is_same_v<F, std::string>)
        return FieldKind::String;
    else if constexpr (std::is_same_v<F, glm::vec2>)
        return FieldKind::Vec2;
    else if constexpr (std::is_same_v<F, glm::vec3>)
        return FieldKind::Vec3;
    else if constexpr (std::is_same_v<F, glm::vec4>)
        return FieldKind::Vec4;
    else if constexpr (std::is_same_v<F, glm::quat>)
        return FieldKind::Quat;
    else if constexpr (std::is_same_v<F, Color>)
        return FieldKind::Color;
    else if constexpr (std::is_enum_v<F>) {
        static_assert(sizeof(F) == sizeof(int), "reflected enumerations are int-sized");
        return FieldKind::Enum;
    } else if constexpr (FieldTraits<F>::isRef)
        return FieldKind::Ref;
    else if constexpr (FieldTraits<F>::isList)
        return FieldKind::List;
    else
        static_assert(sizeof(F) == 0, "this field type cannot be reflected");
}

template <class F>
struct FieldTraits {
    static constexpr bool isRef = false;
    static constexpr bool isList = false;
};
template <class T>
struct FieldTraits<Ref<T>> {
    static constexpr bool isRef = true;
    static constexpr bool isList = false;
    using Target = T;
};
template <class E>
struct FieldTraits<std::vector<E>> {
    static constexpr bool isRef = false;
    static constexpr bool isList = true;
    using Element = E;
};

template <class T>
const char* TypeNameOf();

template <class F>
void Describe(FieldInfo& info);

template <class V>
const ListOps* ListOpsFor() {
    static const ListOps ops{
        [](const void* l) { return static_cast<const V*>(l)->size(); },
        [](void* l, std::size_t n) { static_cast<V*>(l)->resize(n); },
        [](void* l, std::size_t i) -> void* { return &(*static_cast<V*>(l))[i]; },
    };
    return &ops;
}

}  // namespace reflection_detail

/// Returns the registered TypeInfo of T, or null when T was never registered.
template <class T>
const TypeInfo* TypeOf() {
    return TypeRegistry::Instance().Find(std::type_index(typeid(T)));
}

/// `component` as a T, or null when it is none: what dynamic_cast answers, from the answers
/// its type keeps (TypeInfo::Is). Interfaces that are not components still go through
/// dynamic_cast.
template <class T>
T* ComponentAs(Component& component) {
    using Plain = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<Plain, Component>) {
        return &component;
    } else if constexpr (requires { static_cast<T*>(static_cast<Component*>(nullptr)); }) {
        return component.Type().template Is<Plain>(component) ? static_cast<T*>(&component)
                                                              : nullptr;
    } else {
        return dynamic_cast<T*>(&component);
    }
}

/// Fills a TypeInfo for component type T; T::Reflect receives one.
template <class T>
const TypeInfo& RegisterType(std::string name);

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    /// Declares the reflected base type; its fields and operations are inherited.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        _info._base = TypeOf<B>();
        return *this;
    }

    /// A field loaded from data and copied by clones.
    template <auto Member>
    TypeBuilder& Field(std::string name) {
        return Add<Member>(std::move(name), true);
    }

    /// Run-time state: readable by name (watch, tests), never loaded or cloned.
    template <auto Member>
    TypeBuilder& State(std::string name) {
        return Add<Member>(std::move(name), false);
    }

    /// Limits the field declared last (an Int or a List of Int) to `min`..`max` when loaded.
    TypeBuilder& Range(std::int32_t min, std::int32_t max) {
        _info._fields.back().minValue = min;
        _info._fields.back().maxValue = max;
        return *this;
    }

    /// Marks the field declared last (a String) as naming an audio clip.
    TypeBuilder& ClipName() {
        _info._fields.back().clipName = true;
        return *this;
    }

    /// A computed, read-only property (its text form).
    TypeBuilder& Property(std::string name, std::string (*readText)(const Component&)) {
        FieldInfo info;
        info.name = std::move(name);
        info.serialized = false;
        info.readText = readText;
        _info._fields.push_back(std::move(info));
        _info._allFieldsMade = false;
        return *this;
    }

    /// An operation that delayed invocation can call by name.
    template <auto Method>
    TypeBuilder& Operation(std::string name) {
        _info._operations.push_back(
            {std::move(name), [](Component& c) { (static_cast<T&>(c).*Method)(); }});
        return *this;
    }

private:
    template <auto Member>
    TypeBuilder& Add(std::string name, bool serialized) {
        using F = std::remove_cvref_t<decltype(std::declval<T&>().*Member)>;
        FieldInfo info;
        info.name = std::move(name);
        info.serialized = serialized;
        info.address = [](Component& c) -> void* { return &(static_cast<T&>(c).*Member); };
        info.copy = [](Component& to, const Component& from) {
            static_cast<T&>(to).*Member = static_cast<const T&>(from).*Member;
        };
        reflection_detail::Describe<F>(info);
        _info._fields.push_back(std::move(info));
        _info._allFieldsMade = false;
        return *this;
    }

    TypeInfo& _info;
};

namespace reflection_detail {

template <class T>
bool Accepts(const Object* object) {
    return dynamic_cast<const T*>(object) != nullptr;
}

template <class T>
std::string_view RefTargetName();

template <class F>
void DescribeScalar(FieldKind& kind, FieldInfo& info) {
    kind = KindOf<F>();
    if constexpr (std::is_enum_v<F>) {
        if constexpr (NamedEnum<F>) info.enumEntries = EnumEntries<F>();
    } else if constexpr (FieldTraits<F>::isRef) {
        using Target = typename FieldTraits<F>::Target;
        info.refTarget = {&RefTargetName<Target>, &Accepts<Target>};
    }
}

template <class F>
void Describe(FieldInfo& info) {
    if constexpr (FieldTraits<F>::isList) {
        using E = typename FieldTraits<F>::Element;
        static_assert(!FieldTraits<E>::isList, "lists of lists cannot be reflected");
        info.kind = FieldKind::List;
        info.list = ListOpsFor<F>();
        DescribeScalar<E>(info.elementKind, info);
    } else {
        DescribeScalar<F>(info.kind, info);
    }
}

}  // namespace reflection_detail

namespace reflection_detail {

/// True unless T leaves every contact callback to Component. `&T::OnTriggerEnter` names the
/// class that declares the override that T uses, so a type naming Component overrides nothing.
/// An override T does not make public cannot be seen from here, and counts as one.
template <class T>
constexpr bool OverridesContactCallbacks() {
    using OnTrigger = void (Component::*)(Collider&);
    using OnCollision = void (Component::*)(const Collision&);
    constexpr bool none = requires {
        requires std::is_same_v<decltype(&T::OnTriggerEnter), OnTrigger>;
        requires std::is_same_v<decltype(&T::OnTriggerStay), OnTrigger>;
        requires std::is_same_v<decltype(&T::OnTriggerExit), OnTrigger>;
        requires std::is_same_v<decltype(&T::OnCollisionEnter), OnCollision>;
        requires std::is_same_v<decltype(&T::OnCollisionStay), OnCollision>;
        requires std::is_same_v<decltype(&T::OnCollisionEnd), OnCollision>;
    };
    return !none;
}

}  // namespace reflection_detail

/// Registers component type T under `name`, running T::Reflect when T declares one. Concrete
/// types get a factory; abstract ones are registered for their fields only. Registering the same
/// type twice returns the first registration.
template <class T>
const TypeInfo& RegisterType(std::string name) {
    if (const TypeInfo* existing = TypeOf<T>()) return *existing;
    TypeInfo& info = TypeRegistry::Instance().Add(std::move(name), std::type_index(typeid(T)));
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info._create = [](ObjectMemory* memory) -> Component* {
            return memory ? new (*memory) T() : new T();
        };
    }
    info._isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    info._hearsContacts = reflection_detail::OverridesContactCallbacks<T>();
    TypeBuilder<T> builder(info);
    if constexpr (requires { T::Reflect(builder); }) T::Reflect(builder);
    return info;
}

}  // namespace engine

// Names used in messages for Ref targets: a registered type's name when it is registered.
template <class T>
std::string_view engine::reflection_detail::RefTargetName() {
    if (const TypeInfo* type = TypeOf<T>()) return type->Name();
    return typeid(T).name();
}
