// Wobble framework — what a factory-made item offers: its argument and re-initialisation, and for
// keyed factories the kind of item a template produces.
#pragma once

#include <concepts>
#include <type_traits>

#include "framework/utility/factories/IFactoryItemArg.h"

namespace tz::vesk::framework::utility::factories {

template <class TArg>
concept FactoryItemArg = std::derived_from<TArg, IFactoryItemArg>;

/// IFactoryItem<TArg> for a single-template factory's items; IFactoryItem<TArg, TEnum> adds the
/// kind for keyed factories.
template <FactoryItemArg TArg, class TEnum = void>
class IFactoryItem;

template <FactoryItemArg TArg>
class IFactoryItem<TArg, void> {
public:
    virtual ~IFactoryItem() = default;

    virtual const TArg& Arg() const = 0;
    virtual void SetArg(const TArg& arg) = 0;
    /// Prepares the item for `arg`; a factory calls it once on every item it makes.
    virtual void ReInitialize(const TArg& arg) = 0;
};

template <FactoryItemArg TArg, class TEnum>
class IFactoryItem : public IFactoryItem<TArg, void> {
    static_assert(std::is_enum_v<TEnum>, "a keyed factory item's kind is an enumeration");

public:
    /// The kind of item that this template produces.
    virtual TEnum PrefabType() const = 0;
};

}  // namespace tz::vesk::framework::utility::factories
