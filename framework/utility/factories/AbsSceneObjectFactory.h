// Wobble framework — factory components that copy template objects and hand each copy its
// argument record.
#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"
#include "engine/core/TypeInfo.h"
#include "framework/utility/factories/IFactoryItem.h"

namespace tz::vesk::framework::utility::factories {

/// AbsSceneObjectFactory<T, TArg> copies one template; AbsSceneObjectFactory<T, TArg, TEnum>
/// holds several, each declaring its kind, and copies the first of the requested kind.
///
/// Every request makes a new object that then belongs to the scene: copied from the template's
/// whole scene object, placed at the world origin with no rotation (under `parentContainer` when
/// given, keeping that world placement), local scale (1, 1, 1), inactive, and re-initialised
/// once with the argument. Activating it is up to the item or the caller.
///
/// A concrete factory registers its template fields from its own Reflect:
///   static void Reflect(engine::TypeBuilder<EnemyFactory>& type) { ReflectFactoryFields(type); }
template <class T, FactoryItemArg TArg, class TEnum = void>
class AbsSceneObjectFactory;

namespace factory_detail {

/// Copies `item`'s object as a new factory item of class `Item` and re-initialises it.
template <class Item, class TArg>
Item* MakeItem(engine::Engine& engine, const Item& item, const TArg& arg,
               engine::Transform* parentContainer) {
    engine::SceneObject& copy = engine.Instantiate(
        item.Owner(), glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parentContainer);
    copy.GetTransform().SetLocalScale(glm::vec3(1.0f));
    copy.SetActive(false);
    // The copy of an object that carries an Item carries one too.
    Item* made = copy.GetComponent<Item>();
    WOBBLE_ASSERT(made != nullptr, "the copied template lost its item component");
    if (made) made->ReInitialize(arg);
    return made;
}

}  // namespace factory_detail

template <class T, FactoryItemArg TArg>
class AbsSceneObjectFactory<T, TArg, void> : public engine::Component {
    static_assert(std::is_base_of_v<IFactoryItem<TArg>, T>, "T implements IFactoryItem<TArg>");

public:
    /// A new item under `parentContainer`. The factory expects its template to be set.
    T* GetItem(const TArg& arg, engine::Transform* parentContainer) {
        const T* prefab = _prefab.Get();
        WOBBLE_ASSERT(prefab != nullptr, "the factory has no template");
        return factory_detail::MakeItem(GetEngine(), *prefab, arg, parentContainer);
    }
    T* GetItem(const TArg& arg) { return GetItem(arg, nullptr); }

protected:
    AbsSceneObjectFactory() = default;

    template <class Derived>
    static void ReflectFactoryFields(engine::TypeBuilder<Derived>& type) {
        type.template Field<&AbsSceneObjectFactory::_prefab>("_prefab");
    }

private:
    engine::Ref<T> _prefab;
};

template <class T, FactoryItemArg TArg, class TEnum>
class AbsSceneObjectFactory : public engine::Component {
    static_assert(std::is_enum_v<TEnum>, "the kinds are an enumeration");
    static_assert(std::is_base_of_v<IFactoryItem<TArg, TEnum>, T>,
                  "T implements IFactoryItem<TArg, TEnum>");

public:
    /// A new item of kind `prefabType`, made from the first template of that kind, under
    /// `parentContainer`. Throws std::runtime_error "Prefab of type {kind} not found" when no
    /// template has that kind or the first that has it is not a TPrefab; nothing is made then.
    template <class TPrefab>
    TPrefab* GetItem(TEnum prefabType, const TArg& arg, engine::Transform* parentContainer) {
        static_assert(std::is_base_of_v<IFactoryItem<TArg, TEnum>, TPrefab>);
        const TPrefab* prefab = GetPrefab<TPrefab>(prefabType);
        if (!prefab)
            throw std::runtime_error(
                engine::Format("Prefab of type {0} not found", KindName(prefabType)));
        return factory_detail::MakeItem(GetEngine(), *prefab, arg, parentContainer);
    }
    template <class TPrefab>
    TPrefab* GetItem(TEnum prefabType, const TArg& arg) {
        return GetItem<TPrefab>(prefabType, arg, nullptr);
    }

protected:
    AbsSceneObjectFactory() = default;

    template <class Derived>
    static void ReflectFactoryFields(engine::TypeBuilder<Derived>& type) {
        type.template Field<&AbsSceneObjectFactory::_prefabs>("_prefabs");
    }

private:
    /// The first template of kind `prefabType`, when it is a TPrefab; the walk stops at the
    /// first match either way. Templates that were destroyed are passed over.
    template <class TPrefab>
    const TPrefab* GetPrefab(TEnum prefabType) const {
        for (const engine::Ref<T>& entry : _prefabs) {
            const T* prefab = entry.Get();
            if (!prefab || prefab->PrefabType() != prefabType) continue;
            return dynamic_cast<const TPrefab*>(prefab);
        }
        return nullptr;
    }

    /// The kind's name from its table; its number when it has no name.
    static std::string KindName(TEnum kind) {
        if constexpr (engine::NamedEnum<TEnum>) {
            const std::string_view name = engine::EnumName(kind);
            if (!name.empty()) return std::string(name);
        }
        return engine::ToText(static_cast<int>(kind));
    }

    std::vector<engine::Ref<T>> _prefabs;
};

}  // namespace tz::vesk::framework::utility::factories
