// The main-thread work of every operation, written once: the conversions of
// its arguments and results follow from the forms of its slot, in this
// order: texts and records (before the interface is fetched; a failed
// reading ends the call), the interface, handle arguments, self, the call,
// the outputs on status 0. A class file names the contract, the slot and,
// where the form does not say it, how the result is made.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "bridge/contract/interface.hpp"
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
// takes it in. Constructed in argument order before the interface is
// fetched (texts and records read there; `ready` goes false at a failed
// reading and nothing further is read), Handle after it, Host in the call.
template <class Form>
struct Argument;

template <>
struct Argument<form::Double> {
    using Java = jdouble;
    jdouble value;
    Argument(JNIEnv*, jdouble java, bool&) : value(java) {}
    void Handle(JNIEnv*) {}
    double Host() const { return value; }
};

template <>
struct Argument<form::Flag> {
    using Java = jboolean;
    jboolean value;
    Argument(JNIEnv*, jboolean java, bool&) : value(java) {}
    void Handle(JNIEnv*) {}
    unsigned char Host() const { return HostBoolean(value); }
};

template <>
struct Argument<form::Tag> {
    using Java = jobject;
    jobject object;
    unsigned int tag = 0;
    Argument(JNIEnv*, jobject java, bool&) : object(java) {}
    void Handle(JNIEnv* env) { tag = TagOrNull(env, object); }
    unsigned int Host() const { return tag; }
};

template <>
struct Argument<form::Om> {
    using Java = jobject;
    jobject object;
    void* handle = nullptr;
    Argument(JNIEnv*, jobject java, bool&) : object(java) {}
    void Handle(JNIEnv* env) { handle = ObjectAsOMTaggedObject(env, object); }
    void* Host() const { return handle; }
};

// Taken first of all: nothing before it can fail (see Arguments).
template <>
struct Argument<form::Text> {
    using Java = jstring;
    ScopedText text;
    Argument(JNIEnv* env, jstring java, bool&) : text(env, java) {}
    void Handle(JNIEnv*) {}
    TEXT_s* Host() const { return text.get(); }
};

template <>
struct Argument<form::Enum> {
    using Java = jobject;
    int value = 0;
    Argument(JNIEnv* env, jobject java, bool& ready) {
        if (ready) value = Velkor::ORVJni::GetEnumValue(env, java);
    }
    void Handle(JNIEnv*) {}
    int Host() const { return value; }
};

template <std::size_t N>
struct Argument<form::Run<N>> {
    using Java = jobject;
    double values[N];
    Argument(JNIEnv* env, jobject java, bool& ready) {
        if (ready) ready = ReadDoubles(env, java, values);
    }
    void Handle(JNIEnv*) {}
    const double* Host() const { return values; }
};

template <std::size_t I, class Form>
struct ArgumentAt : Argument<Form> {
    using Argument<Form>::Argument;
};

template <class Form>
inline constexpr bool kCanFail = false;
template <std::size_t N>
inline constexpr bool kCanFail<form::Run<N>> = true;

// Bases are constructed in the order they are listed: the arguments'.
template <class Positions, class... Forms>
struct Arguments;

template <std::size_t... I, class... Forms>
struct Arguments<std::index_sequence<I...>, Forms...> : ArgumentAt<I, Forms>... {
    Arguments([[maybe_unused]] JNIEnv* env, [[maybe_unused]] bool& ready, typename Argument<Forms>::Java... java)
        : ArgumentAt<I, Forms>(env, java, ready)... {}
    void Handles([[maybe_unused]] JNIEnv* env) { (ArgumentAt<I, Forms>::Handle(env), ...); }
    template <class Call>
    int Passed(Call call) {
        return call(ArgumentAt<I, Forms>::Host()...);
    }

    // A text held after a failed reading would be taken for a call that is
    // not made.
    static constexpr bool kTextsFirst = [] {
        constexpr bool fails[] = {false, kCanFail<Forms>...};
        constexpr bool texts[] = {false, std::is_same_v<Forms, form::Text>...};
        bool failed = false;
        for (std::size_t i = 0; i < sizeof fails; ++i) {
            if (failed && texts[i]) return false;
            failed = failed || fails[i];
        }
        return true;
    }();
    static_assert(kTextsFirst, "a text argument must come before any record argument");
};

// Self as the host knows it: an OM tagged object, or the manager's tag.
template <class Form>
struct SelfAs;
template <>
struct SelfAs<form::Om> {
    static void* Of(JNIEnv* env, jobject self) { return SelfAsOMTaggedObject(env, self); }
};
template <>
struct SelfAs<form::Tag> {
    static unsigned int Of(JNIEnv* env, jobject self) { return SelfAsTag(env, self); }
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

template <std::size_t I, class Form>
struct OutputAt {
    typename Storage<Form>::type value;
    auto Pointer() {
        if constexpr (std::is_array_v<decltype(value)>) return static_cast<typename Form::Out>(value);
        else return &value;
    }
};

template <class Positions, class... Forms>
struct Outputs;
template <std::size_t... I, class... Forms>
struct Outputs<std::index_sequence<I...>, Forms...> : OutputAt<I, Forms>... {
    template <class Call>
    int Written(Call call) {
        return call(OutputAt<I, Forms>::Pointer()...);
    }
    template <class Make>
    auto Made(JNIEnv* env, jobject self) {
        return Make::Of(env, self, OutputAt<I, Forms>::value...);
    }
};

// The Java result of an operation's one output, by its form; an enumeration
// value needs its class (AsEnum), several outputs a maker of their own.
struct ByForm {
    static jdouble Of(JNIEnv*, jobject, double value) { return value; }
    static jobject Of(JNIEnv* env, jobject self, unsigned int tag) { return JavaObjectForTag(env, self, tag); }
    static jobject Of(JNIEnv* env, jobject self, void* handle) { return JavaObjectForOMTaggedObject(env, self, handle); }
    static jstring Of(JNIEnv* env, jobject, TEXT_s* text) { return TakeTextAsString(env, text); }
    static jobject Of(JNIEnv* env, jobject, const double (&xy)[2]) { return NewPoint2d(env, xy); }
    static void Of(JNIEnv*, jobject) {}
};

// An enumeration value as a constant of the Java enum at ClassPath.
template <const char* ClassPath>
struct AsEnum {
    static jobject Of(JNIEnv* env, jobject, int value) { return Velkor::ORVJni::ToEnum(env, ClassPath, value); }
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
    using Ins = Arguments<std::index_sequence_for<I...>, I...>;
    using Outs = Outputs<std::index_sequence_for<O...>, O...>;
    using Result = decltype(std::declval<Outs&>().template Made<Make>(nullptr, nullptr));

    [[gnu::always_inline]] static inline Result Work(JNIEnv* env, jobject self,
                                                     typename Argument<I>::Java... java) {
        bool ready = true;
        Ins arguments(env, ready, java...);
        if (!ready) return Zero<Result>();
        void* interface = Accessor<Contract>::Fetch(env);
        if (interface == nullptr) return Zero<Result>();
        arguments.Handles(env);
        const auto host_self = SelfAs<SelfForm>::Of(env, self);
        auto operation = SlotOf<Function*>(interface, Slot.index);
        Outs outputs;
        const int status = arguments.Passed([&](auto... in) {
            return outputs.Written([&](auto... out) { return operation(interface, host_self, in..., out...); });
        });
        if (Failed(env, status)) return Zero<Result>();
        return outputs.template Made<Make>(env, self);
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
inline constexpr auto Forward =
    &ForwarderOf<Contract, Slot, Make, typename decltype(Slot)::Parameters>::type::Work;

}  // namespace velkor::bridge
