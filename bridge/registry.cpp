#include "bridge/registry.hpp"

namespace velkor::bridge {

using UniqueIdFunction = unsigned int (*)(void*);

// Every call in the library is journalled, so the unjournalled lookup is never used.
void* LookUpInterface(const Interface& interface, std::atomic<void*>& cache, JNIEnv* env) {
    void* object = ORV::ClassInitializer::GetJournalledInterface(interface.name);
    // Nothing published under the name: slot 0 of a null object must not be
    // called. The next call looks up again.
    if (object == nullptr) {
        Velkor::ORVJni::ThrowVelkException(env, kInterfaceNotPublished);
        return nullptr;
    }
    const unsigned int reported = SlotOf<UniqueIdFunction>(object, 0)(object);
    const int status = ORV::ClassInitializer::CheckUniqueID(reported, interface.id, interface.name);
    // An object that failed its check is never trusted: it is not cached, no
    // operation of it is called, and the next call checks again.
    if (status != 0) {
        Velkor::ORVJni::ThrowVelkException(env, status);
        return nullptr;
    }
    cache.store(object, std::memory_order_release);
    return object;
}

}  // namespace velkor::bridge
