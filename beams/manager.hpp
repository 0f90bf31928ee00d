// The manager's operations: its self goes to the host as a tag, a name as a
// held text taken before the interface is fetched, an object argument as a
// tag taken before self, and the one output is an OM tagged object.
#pragma once

#include <cstddef>
#include <utility>

#include "bridge/methods.hpp"

namespace velkor::bridge {

// A name and n dimensions: getSection (none) and the parametric shapes.
template <class Accessor, int Slot, class Positions>
struct NamedOf;

template <class Accessor, int Slot, std::size_t... I>
struct NamedOf<Accessor, Slot, std::index_sequence<I...>> {
    static jobject Main(JNIEnv* env, jobject self, jstring name, Double<I>... dimensions) {
        ScopedText text(env, name);
        void* interface = Accessor::Fetch(env);
        if (interface == nullptr) return nullptr;
        auto add = SlotOf<Operation<unsigned int, TEXT_s*, Double<I>..., void**>>(interface, Slot);
        const unsigned int manager = ManagerSelf(env, self);
        void* section;
        if (Failed(env, add(interface, manager, text.get(), dimensions..., &section))) return nullptr;
        return JavaObjectForOMTaggedObject(env, self, section);
    }
};

template <class Accessor, int Slot, std::size_t N>
inline constexpr auto Named = &NamedOf<Accessor, Slot, std::make_index_sequence<N>>::Main;

// A name and an object: addBeamSectionSketch.
template <class Accessor, int Slot>
jobject NamedWithObject(JNIEnv* env, jobject self, jstring name, jobject object) {
    ScopedText text(env, name);
    void* interface = Accessor::Fetch(env);
    if (interface == nullptr) return nullptr;
    auto add = SlotOf<Operation<unsigned int, TEXT_s*, unsigned int, void**>>(interface, Slot);
    const unsigned int tag = TagOrNull(env, object);
    const unsigned int manager = ManagerSelf(env, self);
    void* section;
    if (Failed(env, add(interface, manager, text.get(), tag, &section))) return nullptr;
    return JavaObjectForOMTaggedObject(env, self, section);
}

// An object: addIdealizedBeam, getIdealizedBeam.
template <class Accessor, int Slot>
jobject ForObject(JNIEnv* env, jobject self, jobject object) {
    void* interface = Accessor::Fetch(env);
    if (interface == nullptr) return nullptr;
    auto operation = SlotOf<Operation<unsigned int, unsigned int, void**>>(interface, Slot);
    const unsigned int tag = TagOrNull(env, object);
    const unsigned int manager = ManagerSelf(env, self);
    void* result;
    if (Failed(env, operation(interface, manager, tag, &result))) return nullptr;
    return JavaObjectForOMTaggedObject(env, self, result);
}

}  // namespace velkor::bridge
