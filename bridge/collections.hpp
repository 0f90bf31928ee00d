// One step of a walk over a host collection, on the calling thread.
#pragma once

#include <type_traits>

#include "bridge/frame.hpp"
#include "bridge/registry.hpp"

namespace velkor::bridge {

static_assert(std::is_same_v<contract::IteratorFunction, Velkor::ORVJni::IteratorFunction>);

template <class Contract, auto Slot>
jobject FindNext(JNIEnv* env, jobject self, jobject cursor) {
    void* interface = Accessor<Contract>::Fetch(env);
    if (interface == nullptr) return nullptr;
    const contract::IteratorFunction step = SlotOf<typename decltype(Slot)::Function*>(interface, Slot)(interface);
    return Velkor::ORVJni::CycleOverIterator(env, self, cursor, step) ? cursor : nullptr;
}

}  // namespace velkor::bridge
