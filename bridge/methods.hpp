// The main-thread work of every operation, written once: the conversions of
// its arguments and results follow from the forms of its slot, in this
// order: texts and records (before the interface is fetched; a failed
// reading ends the call), the interface, handle arguments, self, the call,
// the outputs on status 0. A class file names the contract, the slot and,
// where the form does not say it, how the result is made.
//
// Each step is a level of an inline recursion that holds what it made in a
// local of its own and passes plain values on: the compiler keeps those in
// registers, where an aggregate of them would live in memory.
#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "velkor/compiler.hpp"
#include "velkor/contract/interface.hpp"
#include "bridge/enums.hpp"
#include "bridge/frame.hpp"
#include "bridge/handles.hpp"
#include "bridge/records.hpp"
#include "bridge/registry.hpp"
#include "bridge/text.hpp"

namespace velkor::bridge {

namespace form = contract::form;
using contract::In;
using contract::List;
using contract::Out;

// ---- inputs -------------------------------------------------------------------

// A Java argument on its way to the operation, by the form the operation
// takes it in: what is taken of it before the interface is fetched (Early),
// and what the operation gets of that after (Late).
template <class Form>
struct Argument;

template <>
struct Argument<form::Double> {
    using Java = jdouble;
    static VELKOR_FORCE_INLINE double Late(JNIEnv*, jdouble value) { return value; }
};

template <>
struct Argument<form::Flag> {
    using Java = jboolean;
    static VELKOR_FORCE_INLINE unsigned char Late(JNIEnv*, jboolean flag) { return HostBoolean(flag); }
};

template <>
struct Argument<form::Tag> {
    using Java = jobject;
    static VELKOR_FORCE_INLINE unsigned int Late(JNIEnv* env, jobject object) {
        return TagOrNull(env, object);
    }
};

template <>
struct Argument<form::Om> {
    using Java = jobject;
    static VELKOR_FORCE_INLINE void* Late(JNIEnv* env, jobject object) {
        return ObjectAsOMTaggedObject(env, object);
    }
};

template <>
struct Argument<form::Text> {
    using Java = jstring;
    // Held until the body returns, whichever way; the guard itself, not a
    // wrapper, which the compiler would keep in memory.
    using Early = ScopedText;
    static VELKOR_FORCE_INLINE TEXT_s* Late(JNIEnv*, TEXT_s* text) { return text; }
};

template <>
struct Argument<form::Enum> {
    using Java = jobject;
    struct Early {
        int value;
        VELKOR_FORCE_INLINE Early(JNIEnv* env, jobject constant)
            : value(Velkor::ORVJni::GetEnumValue(env, constant)) {}
    };
    static VELKOR_FORCE_INLINE int Late(JNIEnv*, int value) { return value; }
};

// A record's doubles; a failed reading leaves its exception pending and ends
// the call.
template <std::size_t N>
struct ReadRecord {
    double values[N];
    bool read;
    VELKOR_FORCE_INLINE ReadRecord(JNIEnv* env, jobject record) : read(ReadDoubles(env, record, values)) {}
};

template <std::size_t N>
struct Argument<form::Run<N>> {
    using Java = jobject;
    using Early = ReadRecord<N>;
    static VELKOR_FORCE_INLINE const double* Late(JNIEnv*, const double* values) { return values; }
};

// Whether what was taken early may be used, and what the operation gets of it.
VELKOR_FORCE_INLINE bool Read(const ScopedText&) { return true; }
VELKOR_FORCE_INLINE TEXT_s* ValueOf(const ScopedText& text) { return text.get(); }
VELKOR_FORCE_INLINE bool Read(const Argument<form::Enum>::Early&) { return true; }
VELKOR_FORCE_INLINE int ValueOf(const Argument<form::Enum>::Early& held) { return held.value; }
template <std::size_t N>
VELKOR_FORCE_INLINE bool Read(const ReadRecord<N>& held) {
    return held.read;
}
template <std::size_t N>
VELKOR_FORCE_INLINE const double* ValueOf(const ReadRecord<N>& held) {
    return held.values;
}

// Whether a form is taken before the interface is fetched.
template <class Form>
concept TakenEarly = requires {
    typename Argument<Form>::Early;
};

// What passes from the early step to the late one.
template <class Form>
struct Passed {
    using type = typename Argument<Form>::Java;
};
template <TakenEarly Form>
struct Passed<Form> {
    using type = decltype(ValueOf(std::declval<const typename Argument<Form>::Early&>()));
};
template <class Form>
using PassedOf = typename Passed<Form>::type;

// Self as the host knows it: an OM tagged object, or the manager's tag.
template <class Form>
struct SelfAs;
template <>
struct SelfAs<form::Om> {
    static VELKOR_FORCE_INLINE void* Of(JNIEnv* env, jobject self) { return SelfAsOMTaggedObject(env, self); }
};
template <>
struct SelfAs<form::Tag> {
    static VELKOR_FORCE_INLINE unsigned int Of(JNIEnv* env, jobject self) { return SelfAsTag(env, self); }
};

// ---- outputs ------------------------------------------------------------------

// Where the operation writes an output.
template <class Form>
struct Storage {
    using type = std::remove_pointer_t<typename Form::Out>;
};
template <std::size_t N>
struct Storage<form::Run<N>> {
    using type = double[N];
};
template <class Form>
using StorageOf = typename Storage<Form>::type;

template <class T>
VELKOR_FORCE_INLINE auto PointerTo(T& storage) {
    if constexpr (std::is_array_v<T>)
        return static_cast<std::remove_extent_t<T>*>(storage);
    else
        return &storage;
}

// The Java result of an operation's one output, by its form; an enumeration
// value needs its class (AsEnum), several outputs a maker of their own.
struct ByForm {
    static VELKOR_FORCE_INLINE void Of(JNIEnv*, jobject) {}
    static VELKOR_FORCE_INLINE jdouble Of(JNIEnv*, jobject, double value) { return value; }
    static VELKOR_FORCE_INLINE jobject Of(JNIEnv* env, jobject self, unsigned int tag) {
        return JavaObjectForTag(env, self, tag);
    }
    static VELKOR_FORCE_INLINE jobject Of(JNIEnv* env, jobject self, void* handle) {
        return JavaObjectForOMTaggedObject(env, self, handle);
    }
    static VELKOR_FORCE_INLINE jstring Of(JNIEnv* env, jobject, TEXT_s* text) {
        return TakeTextAsString(env, text);
    }
    static VELKOR_FORCE_INLINE jobject Of(JNIEnv* env, jobject, const double (&xy)[2]) {
        return NewPoint2d(env, xy);
    }
};

// An enumeration value as a constant of the Java enum at ClassPath.
template <const char* ClassPath>
struct AsEnum {
    static VELKOR_FORCE_INLINE jobject Of(JNIEnv* env, jobject, int value) {
        return Velkor::ORVJni::ToEnum(env, ClassPath, value);
    }
};

// ---- the forwarder ------------------------------------------------------------

// The parameters after self, split into inputs and outputs, which follow them.
template <class Inputs, class Results, class... P>
struct Partition {
    using InputForms = Inputs;
    using OutputForms = Results;
};
template <class... I, class F, class... P>
struct Partition<List<I...>, List<>, In<F>, P...> : Partition<List<I..., F>, List<>, P...> {};
template <class... I, class... O, class F, class... P>
struct Partition<List<I...>, List<O...>, Out<F>, P...> : Partition<List<I...>, List<O..., F>, P...> {};
template <class... I, class O, class... More, class F, class... P>
struct Partition<List<I...>, List<O, More...>, In<F>, P...> {
    static_assert(sizeof(F) == 0, "an operation's inputs come before its outputs");
};

template <class Contract, auto Slot, class Make, class SelfForm, class Inputs, class Results>
struct Forwarder;

template <class Contract, auto Slot, class Make, class SelfForm, class... I, class... O>
struct Forwarder<Contract, Slot, Make, SelfForm, List<I...>, List<O...>> {
    using Function = typename decltype(Slot)::Function;
    using Result =
        decltype(Make::Of(std::declval<JNIEnv*>(), std::declval<jobject>(), std::declval<StorageOf<O>&>()...));

    // Texts and records, in argument order.
    template <class Done, class Rest>
    struct EarlySteps;
    template <class... D>
    struct EarlySteps<List<D...>, List<>> {
        static VELKOR_FORCE_INLINE Result Run(JNIEnv* env, jobject self, PassedOf<D>... passed) {
            void* interface = Accessor<Contract>::Fetch(env);
            if (interface == nullptr) return Zero<Result>();
            return LateSteps<List<>, List<D...>>::template Run<>(env, self, interface, passed...);
        }
    };
    template <class... D, class F, class... R>
    struct EarlySteps<List<D...>, List<F, R...>> {
        static VELKOR_FORCE_INLINE Result Run(JNIEnv* env, jobject self, PassedOf<D>... done,
                                                        typename Argument<F>::Java java,
                                                        typename Argument<R>::Java... rest) {
            if constexpr (TakenEarly<F>) {
                typename Argument<F>::Early held(env, java);
                if (!Read(held)) return Zero<Result>();
                return EarlySteps<List<D..., F>, List<R...>>::Run(env, self, done..., ValueOf(held), rest...);
            } else {
                return EarlySteps<List<D..., F>, List<R...>>::Run(env, self, done..., java, rest...);
            }
        }
    };

    // Handle arguments, in argument order, after the interface.
    template <class Done, class Rest>
    struct LateSteps;
    template <class... D>
    struct LateSteps<List<D...>, List<>> {
        template <class... H>
        static VELKOR_FORCE_INLINE Result Run(JNIEnv* env, jobject self, void* interface, H... host) {
            const auto host_self = SelfAs<SelfForm>::Of(env, self);
            return Outputs<List<>>::template Run<decltype(host_self), H...>(env, self, interface, host_self, host...);
        }
    };
    template <class... D, class F, class... R>
    struct LateSteps<List<D...>, List<F, R...>> {
        template <class... H>
        static VELKOR_FORCE_INLINE Result Run(JNIEnv* env, jobject self, void* interface, H... host,
                                                        PassedOf<F> value, PassedOf<R>... rest) {
            return LateSteps<List<D..., F>, List<R...>>::template Run<H..., decltype(Argument<F>::Late(env, value))>(
                env, self, interface, host..., Argument<F>::Late(env, value), rest...);
        }
    };

    // The call, with a local for each output, then the result.
    template <class Done>
    struct Outputs;
    template <class... D>
    struct Outputs<List<D...>> {
        static constexpr std::size_t kMade = sizeof...(D);

        template <class HostSelf, class... H>
        static VELKOR_FORCE_INLINE Result Run(JNIEnv* env, jobject self, void* interface, HostSelf host_self,
                                                        H... host, StorageOf<D>&... made) {
            if constexpr (kMade < sizeof...(O)) {
                using Next = std::tuple_element_t<kMade, std::tuple<O...>>;
                StorageOf<Next> storage;
                return Outputs<List<D..., Next>>::template Run<HostSelf, H...>(env, self, interface, host_self, host...,
                                                                               made..., storage);
            } else {
                const auto operation = SlotOf<Function*>(interface, Slot.index);
                if (Failed(env, operation(interface, host_self, host..., PointerTo(made)...))) return Zero<Result>();
                return Make::Of(env, self, made...);
            }
        }
    };

    static VELKOR_FORCE_INLINE Result Work(JNIEnv* env, jobject self, typename Argument<I>::Java... java) {
        return EarlySteps<List<>, List<I...>>::Run(env, self, java...);
    }
};

template <class Contract, auto Slot, class Make, class Parameters>
struct ForwarderOf;
template <class Contract, auto Slot, class Make, class SelfForm, class... P>
struct ForwarderOf<Contract, Slot, Make, List<In<SelfForm>, P...>> {
    using Split = Partition<List<>, List<>, P...>;
    using type = Forwarder<Contract, Slot, Make, SelfForm, typename Split::InputForms, typename Split::OutputForms>;
};

// The work of the operation in Slot of Contract, as MainThreadEntry runs it;
// Make turns its outputs into the Java result.
template <class Contract, auto Slot, class Make = ByForm>
inline constexpr auto Forward = &ForwarderOf<Contract, Slot, Make, typename decltype(Slot)::Parameters>::type::Work;

}  // namespace velkor::bridge
