// Wobble engine — the base of everything a Ref can name.
#include "engine/core/Object.h"

#include "engine/core/ObjectRegistry.h"

namespace engine {

Object::Object() : _id(ObjectRegistry::Instance().Register(this)) {}

Object::~Object() {
    Release();
}

void Object::Release() {
    if (_released) return;
    _released = true;
    ObjectRegistry::Instance().Unregister(_id);
}

}  // namespace engine
