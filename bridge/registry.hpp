// Interface objects: looked up by name once per class, checked by unique ID,
// then read from a per-class cache.
#pragma once

#include <atomic>

#include "velkor/contract/interface.hpp"
#include "velkor/contract/host_services.hpp"

namespace velkor::bridge {

using contract::Interface;

// Raised when the host publishes no object under an interface name; the
// library's own code, outside the host's range of statuses.
inline constexpr int kInterfaceNotPublished = -1001;

// Slow path of every accessor: look up, check, and fill the cache only when
// the check passed.
void* LookUpInterface(const Interface& interface, std::atomic<void*>& cache, JNIEnv* env);

// The interface accessor of a class, and its one cache, by the class's
// contract. Atomic because the two collection classes may see their first
// calls on several threads at once; a release store and an acquire load cost
// what a plain pointer does.
template <class Contract>
struct Accessor {
    static inline std::atomic<void*> cache{nullptr};

    static void* Fetch(JNIEnv* env) {
        if (void* object = cache.load(std::memory_order_acquire)) return object;
        return LookUpInterface(Contract::kInterface, cache, env);
    }
};

// The function in slot k of an interface object's table, of the type its
// contract declares.
template <class Fn>
Fn SlotOf(void* interface, int k) {
    void* const* table = *static_cast<void* const* const*>(interface);
    return reinterpret_cast<Fn>(table[k]);
}

// A nonzero status becomes the Java exception of that status.
inline bool Failed(JNIEnv* env, int status) {
    if (status == 0) return false;
    Velkor::ORVJni::ThrowVelkException(env, status);
    return true;
}

}  // namespace velkor::bridge
