// The objects of the graphics-driver interface that the stand-in hands out (BRUSHOBJ, PATHOBJ,
// FONTOBJ ...) are the first part of an owner of the stand-in's; a service given such an object
// finds its owner here, and a foreign object finds none.
#pragma once

#include <map>

#include "engine_lock.h"

namespace kelm::test::engine {

template <typename Object, typename Owner>
class ObjectRegistry {
public:
    static void Add(const Object* object, Owner* owner) {
        const EngineLock lock;
        Owners()[object] = owner;
    }
    static void Remove(const Object* object) {
        const EngineLock lock;
        Owners().erase(object);
    }
    static Owner* Find(const Object* object) {
        const EngineLock lock;
        const auto found = Owners().find(object);
        return found != Owners().end() ? found->second : nullptr;
    }

private:
    static std::map<const Object*, Owner*>& Owners() {
        static std::map<const Object*, Owner*> owners;
        return owners;
    }
};

}  // namespace kelm::test::engine
