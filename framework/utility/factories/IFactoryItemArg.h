// Wobble framework — marks a class as the argument record of factory items.
#pragma once

namespace tz::vesk::framework::utility::factories {

class IFactoryItemArg {
public:
    virtual ~IFactoryItemArg() = default;

protected:
    IFactoryItemArg() = default;
    IFactoryItemArg(const IFactoryItemArg&) = default;
    IFactoryItemArg& operator=(const IFactoryItemArg&) = default;
};

}  // namespace tz::vesk::framework::utility::factories
