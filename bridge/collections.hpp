// One step of a walk over a host collection, on the calling thread.
#pragma once

#include "bridge/frame.hpp"
#include "bridge/registry.hpp"

namespace velkor::bridge {

using IteratorOf = Velkor::ORVJni::IteratorFunction (*)(void* interface);

template <class Contract, typename Contract::Slot Slot>
jobject FindNext(JNIEnv* env, jobject self, jobject cursor) {
    void* interface = Accessor<Contract>::Fetch(env);
    if (interface == nullptr) return nullptr;
    Velkor::ORVJni::IteratorFunction step = SlotOf<IteratorOf>(interface, Slot)(interface);
    return Velkor::ORVJni::CycleOverIterator(env, self, cursor, step) ? cursor : nullptr;
}

}  // namespace velkor::bridge
