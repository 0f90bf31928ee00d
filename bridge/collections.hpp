// One step of a walk over a host collection, on the calling thread.
#pragma once

#include "bridge/frame.hpp"
#include "bridge/registry.hpp"

namespace velkor::bridge {

using IteratorOf = Velkor::ORVJni::IteratorFunction (*)(void* interface);

template <class Accessor>
jobject FindNext(JNIEnv* env, jobject self, jobject argument) {
    void* interface = Accessor::Fetch(env);
    if (interface == nullptr) return nullptr;
    Velkor::ORVJni::IteratorFunction step = SlotOf<IteratorOf>(interface, 1)(interface);
    return Velkor::ORVJni::CycleOverIterator(env, self, argument, step) ? argument : nullptr;
}

}  // namespace velkor::bridge
