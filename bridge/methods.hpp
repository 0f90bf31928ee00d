// The main-thread work shared by methods of several classes: each reads like
// the sequence of conversions around one operation call. Contract is the
// class's interface, Slot one of its named slots.
#pragma once

#include <cstddef>
#include <utility>

#include "bridge/enums.hpp"
#include "bridge/frame.hpp"
#include "bridge/handles.hpp"
#include "bridge/records.hpp"
#include "bridge/registry.hpp"
#include "bridge/text.hpp"

namespace velkor::bridge {

// A double the host writes: a section dimension or an x-offset.
template <class Contract, typename Contract::Slot Slot>
jdouble ReadDouble(JNIEnv* env, jobject self) {
    void* interface = Accessor<Contract>::Fetch(env);
    if (interface == nullptr) return 0.0;
    auto read = SlotOf<Operation<void*, double*>>(interface, Slot);
    double value;
    if (Failed(env, read(interface, SelfAsOMTaggedObject(env, self), &value))) return 0.0;
    return value;
}

// n doubles by value, in the order of the Java call.
template <class Contract, typename Contract::Slot Slot, class Positions>
struct WriteDoublesOf;

template <class Contract, typename Contract::Slot Slot, std::size_t... I>
struct WriteDoublesOf<Contract, Slot, std::index_sequence<I...>> {
    static void Work(JNIEnv* env, jobject self, Double<I>... values) {
        void* interface = Accessor<Contract>::Fetch(env);
        if (interface == nullptr) return;
        auto write = SlotOf<Operation<void*, Double<I>...>>(interface, Slot);
        Failed(env, write(interface, SelfAsOMTaggedObject(env, self), values...));
    }
};

template <class Contract, typename Contract::Slot Slot, std::size_t N>
inline constexpr auto WriteDoubles = &WriteDoublesOf<Contract, Slot, std::make_index_sequence<N>>::Work;

template <class Contract, typename Contract::Slot Slot>
jobject ReadTag(JNIEnv* env, jobject self) {
    void* interface = Accessor<Contract>::Fetch(env);
    if (interface == nullptr) return nullptr;
    auto read = SlotOf<Operation<void*, unsigned int*>>(interface, Slot);
    unsigned int tag;
    if (Failed(env, read(interface, SelfAsOMTaggedObject(env, self), &tag))) return nullptr;
    return JavaObjectForTag(env, self, tag);
}

template <class Contract, typename Contract::Slot Slot>
void WriteTag(JNIEnv* env, jobject self, jobject object) {
    void* interface = Accessor<Contract>::Fetch(env);
    if (interface == nullptr) return;
    auto write = SlotOf<Operation<void*, unsigned int>>(interface, Slot);
    const unsigned int tag = TagOrNull(env, object);
    Failed(env, write(interface, SelfAsOMTaggedObject(env, self), tag));
}

template <class Contract, typename Contract::Slot Slot>
jobject ReadHandle(JNIEnv* env, jobject self) {
    void* interface = Accessor<Contract>::Fetch(env);
    if (interface == nullptr) return nullptr;
    auto read = SlotOf<Operation<void*, void**>>(interface, Slot);
    void* handle;
    if (Failed(env, read(interface, SelfAsOMTaggedObject(env, self), &handle))) return nullptr;
    return JavaObjectForOMTaggedObject(env, self, handle);
}

template <class Contract, typename Contract::Slot Slot>
void WriteHandle(JNIEnv* env, jobject self, jobject object) {
    void* interface = Accessor<Contract>::Fetch(env);
    if (interface == nullptr) return;
    auto write = SlotOf<Operation<void*, void*>>(interface, Slot);
    void* handle = ObjectAsOMTaggedObject(env, object);
    Failed(env, write(interface, SelfAsOMTaggedObject(env, self), handle));
}

template <class Contract, typename Contract::Slot Slot>
jstring ReadText(JNIEnv* env, jobject self) {
    void* interface = Accessor<Contract>::Fetch(env);
    if (interface == nullptr) return nullptr;
    auto read = SlotOf<Operation<void*, TEXT_s**>>(interface, Slot);
    TEXT_s* text;
    if (Failed(env, read(interface, SelfAsOMTaggedObject(env, self), &text))) return nullptr;
    return TakeTextAsString(env, text);
}

template <class Contract, typename Contract::Slot Slot>
void WriteText(JNIEnv* env, jobject self, jstring string) {
    ScopedText text(env, string);
    void* interface = Accessor<Contract>::Fetch(env);
    if (interface == nullptr) return;
    auto write = SlotOf<Operation<void*, TEXT_s*>>(interface, Slot);
    Failed(env, write(interface, SelfAsOMTaggedObject(env, self), text.get()));
}

template <class Contract, typename Contract::Slot Slot, const char* ClassPath>
jobject ReadEnum(JNIEnv* env, jobject self) {
    void* interface = Accessor<Contract>::Fetch(env);
    if (interface == nullptr) return nullptr;
    auto read = SlotOf<Operation<void*, int*>>(interface, Slot);
    int value;
    if (Failed(env, read(interface, SelfAsOMTaggedObject(env, self), &value))) return nullptr;
    return Velkor::ORVJni::ToEnum(env, ClassPath, value);
}

template <class Contract, typename Contract::Slot Slot>
jobject ReadPoint(JNIEnv* env, jobject self) {
    void* interface = Accessor<Contract>::Fetch(env);
    if (interface == nullptr) return nullptr;
    auto read = SlotOf<Operation<void*, double*>>(interface, Slot);
    double xy[2];
    if (Failed(env, read(interface, SelfAsOMTaggedObject(env, self), xy))) return nullptr;
    return NewPoint2d(env, xy);
}

template <class Contract, typename Contract::Slot Slot>
void WritePoint(JNIEnv* env, jobject self, jobject point) {
    double xy[2];
    if (!ReadPoint2d(env, point, xy)) return;
    void* interface = Accessor<Contract>::Fetch(env);
    if (interface == nullptr) return;
    auto write = SlotOf<Operation<void*, const double*>>(interface, Slot);
    Failed(env, write(interface, SelfAsOMTaggedObject(env, self), xy));
}

}  // namespace velkor::bridge
