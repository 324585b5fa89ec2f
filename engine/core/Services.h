// Wobble engine — the service locator through which game code reaches platform services.
#pragma once

#include <typeindex>
#include <unordered_map>

namespace engine {

/// Maps an interface type to the one implementation the application chose (haptics, analytics,
/// the preference store, ...). The application provides the services at start-up and withdraws
/// them before they die; the locator owns nothing. Tests provide recording fakes the same way,
/// best through `ScopedService`.
class Services {
public:
    template <class T>
    static void Provide(T* service) {
        if (service)
            Table()[std::type_index(typeid(T))] = service;
        else
            Table().erase(std::type_index(typeid(T)));
    }

    /// The provided service, or null when none is.
    template <class T>
    static T* Get() {
        auto it = Table().find(std::type_index(typeid(T)));
        return it == Table().end() ? nullptr : static_cast<T*>(it->second);
    }

    template <class T>
    static void Withdraw(T* service) {
        if (Get<T>() == service) Provide<T>(nullptr);
    }

private:
    static std::unordered_map<std::type_index, void*>& Table();
};

/// Provides a service for the lifetime of the guard and restores the previous one after.
template <class T>
class ScopedService {
public:
    explicit ScopedService(T* service) : _previous(Services::Get<T>()) {
        Services::Provide<T>(service);
    }
    ~ScopedService() { Services::Provide<T>(_previous); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    T* _previous;
};

}  // namespace engine
