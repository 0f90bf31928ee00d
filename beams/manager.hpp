// The manager's operations: its self goes to the host as a tag, a name as a
// held text taken before the interface is fetched, an object argument as a
// tag taken before self, and the one output is an OM tagged object.
#pragma once

#include <cstddef>
#include <utility>

#include "bridge/methods.hpp"

namespace velkor::bridge {

// A section by name with n dimensions: getSection finds one (n = 0), each
// addBeamSection of a parametric shape adds one.
template <class Contract, typename Contract::Slot Slot, class Positions>
struct SectionByNameOf;

template <class Contract, typename Contract::Slot Slot, std::size_t... I>
struct SectionByNameOf<Contract, Slot, std::index_sequence<I...>> {
    static jobject Work(JNIEnv* env, jobject self, jstring name, Double<I>... dimensions) {
        ScopedText text(env, name);
        void* interface = Accessor<Contract>::Fetch(env);
        if (interface == nullptr) return nullptr;
        auto operation = SlotOf<Operation<unsigned int, TEXT_s*, Double<I>..., void**>>(interface, Slot);
        const unsigned int manager = SelfAsTag(env, self);
        void* section;
        if (Failed(env, operation(interface, manager, text.get(), dimensions..., &section))) return nullptr;
        return JavaObjectForOMTaggedObject(env, self, section);
    }
};

template <class Contract, typename Contract::Slot Slot>
inline constexpr auto FindByName = &SectionByNameOf<Contract, Slot, std::index_sequence<>>::Work;

template <class Contract, typename Contract::Slot Slot, std::size_t N>
inline constexpr auto AddByName = &SectionByNameOf<Contract, Slot, std::make_index_sequence<N>>::Work;

// A section by name from a host object: addBeamSectionSketch.
template <class Contract, typename Contract::Slot Slot>
jobject AddByNameFromObject(JNIEnv* env, jobject self, jstring name, jobject object) {
    ScopedText text(env, name);
    void* interface = Accessor<Contract>::Fetch(env);
    if (interface == nullptr) return nullptr;
    auto add = SlotOf<Operation<unsigned int, TEXT_s*, unsigned int, void**>>(interface, Slot);
    const unsigned int tag = TagOrNull(env, object);
    const unsigned int manager = SelfAsTag(env, self);
    void* section;
    if (Failed(env, add(interface, manager, text.get(), tag, &section))) return nullptr;
    return JavaObjectForOMTaggedObject(env, self, section);
}

// The beam of a host object: addIdealizedBeam makes it, getIdealizedBeam finds it.
template <class Contract, typename Contract::Slot Slot>
jobject BeamOfObject(JNIEnv* env, jobject self, jobject object) {
    void* interface = Accessor<Contract>::Fetch(env);
    if (interface == nullptr) return nullptr;
    auto operation = SlotOf<Operation<unsigned int, unsigned int, void**>>(interface, Slot);
    const unsigned int tag = TagOrNull(env, object);
    const unsigned int manager = SelfAsTag(env, self);
    void* beam;
    if (Failed(env, operation(interface, manager, tag, &beam))) return nullptr;
    return JavaObjectForOMTaggedObject(env, self, beam);
}

}  // namespace velkor::bridge
