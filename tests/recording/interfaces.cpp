// The fake interface objects, with the slot tables of the host's fifteen
// interfaces as the library's contract declares them: each slot's function
// is made from its forms. Each records its arguments, takes its status from
// the script, and writes its outputs from the script.
#include <algorithm>
#include <array>
#include <type_traits>
#include <cstdint>
#include <cstring>
#include <utility>

#include "recording/recording.hpp"
#include "velkor/contract/beams.hpp"
#include "velkor/contract/sections.hpp"

namespace rec {
namespace {

namespace contract = velkor::contract;
namespace form = contract::form;

// Stands in for an interface object. The library gets a pointer to this struct, finds the table
// through its first member, and passes the same pointer back as a slot's first argument, which is
// how the slot functions reach the names and the id.
struct FakeInterface {
    void* const* table;  // first member, as the library reads it
    // Points into name, just past its last dot: "a.b.Type" gives "Type". Traces and slot scripts
    // go by this one, LookUp by the whole name.
    const char* short_name;
    const char* name;
    unsigned int id;
};

// Deals out a slot's scripted outputs in order, one for each value an output parameter writes.
class Cursor {
public:
    explicit Cursor(const std::vector<Output>& outputs) : outputs_(outputs) {}

    template <class T>
    T Next(T fallback) {
        // A script may list fewer outputs than the slot writes, or none; the rest take their
        // fallbacks.
        if (next_ >= outputs_.size()) return fallback;
        // The position moves on before the type is checked, so an entry of the wrong type is used
        // up. With a double and then the tag 7 scripted, two tag parameters get 0 and 7.
        const Output& output = outputs_[next_++];
        if (const T* value = std::get_if<T>(&output)) return *value;
        return fallback;
    }

private:
    // A reference, so the script's outputs must outlive the cursor.
    const std::vector<Output>& outputs_;
    std::size_t next_ = 0;
};

// Parameter kinds of the slots, after the interface object.
struct In {
    // Takes nothing from the cursor, so scripted outputs line up with the output parameters alone,
    // wherever inputs stand between them.
    template <class A>
    static void Write(A, Cursor&) {}
};
struct OmIn : In {
    using Arg = void*;
    static std::string Show(Arg a) { return NameOf(a); }
};
struct TagIn : In {
    using Arg = std::uint32_t;
    static std::string Show(Arg a) { return TagName(a); }
};
struct DoubleIn : In {
    using Arg = double;
    static std::string Show(Arg a) { return ShowDouble(a); }
};
struct IntIn : In {
    using Arg = std::int32_t;
    static std::string Show(Arg a) { return std::to_string(a); }
};
struct FlagIn : In {
    using Arg = unsigned char;
    static std::string Show(Arg a) { return std::to_string(static_cast<unsigned>(a)); }
};
struct TextIn : In {
    using Arg = TEXT_s*;
    static std::string Show(Arg a) { return NameOf(a); }
};
// An array whose length is part of the slot's contract. N doubles are read, so a pointer that is
// not null must have that many behind it.
template <int N>
struct RunIn : In {
    using Arg = const double*;
    static std::string Show(Arg a) {
        if (a == nullptr) return "null";
        std::string text = "{";
        for (int i = 0; i < N; ++i) text += (i ? ", " : "") + ShowDouble(a[i]);
        return text + "}";
    }
};

struct Out {
    // What an output points at may not be set before the call, so only whether the pointer is null
    // is shown. Taking const void* lets one function serve all the output kinds.
    static std::string Show(const void* a) { return a ? "out" : "null"; }
};
template <int N>
struct RunOut : Out {
    using Arg = double*;
    static void Write(Arg a, Cursor& c) {
        // Each element takes an output of its own: a run of three with 1.0 and 2.0 scripted
        // becomes 1.0, 2.0, 0.0.
        for (int i = 0; i < N; ++i) a[i] = c.Next(0.0);
    }
};
struct TagOut : Out {
    using Arg = std::uint32_t*;
    static void Write(Arg a, Cursor& c) { *a = c.Next(std::uint32_t{0}); }
};
struct OmOut : Out {
    using Arg = void**;
    // Without a script the slot yields a named object, not null; a test that wants null must
    // script a null void*. The fallback is made before Next runs, so Om is called even when the
    // script supplies a pointer.
    static void Write(Arg a, Cursor& c) { *a = c.Next<void*>(Om("om(result)")); }
};
struct TextOut : Out {
    using Arg = TEXT_s**;
    // The script holds a plain string, and the text object is made from it only here, when the
    // slot writes.
    static void Write(Arg a, Cursor& c) { *a = NewText(c.Next(std::string("host text"))); }
};
struct IntOut : Out {
    using Arg = std::int32_t*;
    static void Write(Arg a, Cursor& c) { *a = c.Next(std::int32_t{0}); }
};
struct FlagOut : Out {
    using Arg = unsigned char*;
    // The type is spelled out because a bare 0 would make Next look for an int, not an unsigned
    // char.
    static void Write(Arg a, Cursor& c) { *a = c.Next<unsigned char>(0); }
};

template <int N>
std::string SlotName(const FakeInterface* self) {
    return std::string(self->short_name) + "[" + std::to_string(N) + "]";
}

// Builds the trace line, such as Type[2](a, b), in a frame of its own. Its strings are gone when
// it returns, which lets SlotFn apply a scripted fault with none alive.
template <int N, class... K>
Action RecordSlot(const FakeInterface* self, typename K::Arg... args) {
    std::string text = SlotName<N>(self) + "(";
    bool first = true;
    ((text += (first ? "" : ", ") + K::Show(args), first = false), ...);
    return Record(SlotName<N>(self), text + ")", nullptr);
}

// Records, then fails as scripted. The fault happens with no string alive in
// this frame, since the guard's jump skips destructors.
// The first parameter has the library's own type, void*: sanitizers check
// calls through a pointer against the function's exact type.
template <int N, class... K>
int SlotFn(void* object, typename K::Arg... args) {
    auto* self = static_cast<FakeInterface*>(object);
    Action action = Apply(RecordSlot<N, K...>(self, args...), nullptr);
    // A copy, taken once the call has survived Apply; the cursor below refers to its outputs.
    const SlotScript script = Slot(self->short_name, N);
    // A status scripted as a failure wins over the slot's own: failure code 5 with a slot status
    // of 0 returns 5.
    int status = action.failure == Failure::Status ? action.code : script.status;
    // On a nonzero status the caller's variables keep what they held, unless the script asks for
    // writing all the same. When writing, the fold goes from left to right, so outputs are used in
    // parameter order.
    if (status == 0 || script.write_on_failure) {
        Cursor cursor(script.outputs);
        (K::Write(args, cursor), ...);
    }
    return status;
}

// Entry 0 of every table made here. It returns an id where other slots return a status, and shares
// one function among the interfaces, since the object itself says which one is asked.
unsigned int ReportUniqueId(void* object) {
    auto* self = static_cast<FakeInterface*>(object);
    const Action action = Record(SlotName<0>(self), SlotName<0>(self), nullptr);
    Apply(action, nullptr);
    // A scripted status becomes the id itself, so a test can make an interface report a wrong one.
    // ReportedId is not told of it.
    if (action.failure == Failure::Status) return static_cast<unsigned int>(action.code);
    // A local copy, so the interface's own id, which ExpectedId returns, stays the same whatever
    // ReportedId does with this one.
    unsigned int id = self->id;
    ReportedId(self->short_name, id);
    return id;
}

// The body does not use I. It gives each collection a step function of its own, which
// RegisterStaticNames names by address.
template <int I>
int IteratorStep(unsigned int, unsigned int*, void*) {
    Record("iterator step", "iterator step", nullptr);
    return 0;
}

template <int N, int I>
Velkor::ORVJni::IteratorFunction IteratorOf(void* object) {
    auto* self = static_cast<FakeInterface*>(object);
    // The slot returns a function pointer, so there is no status to give back: a scripted Status
    // failure is not looked at here.
    const Action action = Record(SlotName<N>(self), SlotName<N>(self) + "()", nullptr);
    Apply(action, nullptr);
    return &IteratorStep<I>;
}

// The recording kind of each parameter, by its form in the contract.
template <class P>
struct KindOf;
// The primary template has no body, so a slot with a parameter form not listed below fails to
// compile instead of being recorded wrongly.
template <>
struct KindOf<contract::In<form::Om>> : std::type_identity<OmIn> {};
template <>
struct KindOf<contract::In<form::Tag>> : std::type_identity<TagIn> {};
template <>
struct KindOf<contract::In<form::Double>> : std::type_identity<DoubleIn> {};
template <>
struct KindOf<contract::In<form::Enum>> : std::type_identity<IntIn> {};
template <>
struct KindOf<contract::In<form::Flag>> : std::type_identity<FlagIn> {};
template <>
struct KindOf<contract::In<form::Text>> : std::type_identity<TextIn> {};
template <std::size_t N>
struct KindOf<contract::In<form::Run<N>>> : std::type_identity<RunIn<N>> {};
template <>
struct KindOf<contract::Out<form::Om>> : std::type_identity<OmOut> {};
template <>
struct KindOf<contract::Out<form::Tag>> : std::type_identity<TagOut> {};
// A single double is written as a run of one, so it takes one scripted output.
template <>
struct KindOf<contract::Out<form::Double>> : std::type_identity<RunOut<1>> {};
template <>
struct KindOf<contract::Out<form::Enum>> : std::type_identity<IntOut> {};
template <>
struct KindOf<contract::Out<form::Flag>> : std::type_identity<FlagOut> {};
template <>
struct KindOf<contract::Out<form::Text>> : std::type_identity<TextOut> {};
template <std::size_t N>
struct KindOf<contract::Out<form::Run<N>>> : std::type_identity<RunOut<N>> {};

// The recording function of an operation, of exactly the type its slot declares.
template <auto S, class Parameters = typename decltype(S)::Parameters>
struct Recorder;
// Takes the parameter list apart and maps each form to its kind: a slot of index 2 taking a tag in
// and a double out gets SlotFn<2, TagIn, RunOut<1>>.
template <auto S, class... P>
struct Recorder<S, contract::List<P...>> {
    static constexpr auto function = &SlotFn<S.index, typename KindOf<P>::type...>;
    // FunctionOf casts the function to void*, after which no compiler could notice a signature
    // that differs from the contract. This is the last place to catch it.
    static_assert(std::is_same_v<decltype(function), typename decltype(S)::Function* const>);
};

// A collection's slot, which hands out the iterator step numbered I.
template <auto S, int I>
struct Iterator {
    static constexpr auto function = &IteratorOf<S.index, I>;
    static_assert(std::is_same_v<decltype(function), typename decltype(S)::Function* const>);
};

// Naming Recorder<S> here instantiates it, and with it the check of the function's type, before
// the cast drops that type.
template <auto S>
void* FunctionOf() {
    return reinterpret_cast<void*>(Recorder<S>::function);
}

// Made once per interface and never freed, as the host's tables are. Every
// slot of the contract must be given, each once.
template <class Contract, auto... S>
FakeInterface FakeOf() {
    static_assert(sizeof...(S) == Contract::kSlots, "every slot of the interface has a recording function");
    // Index 0 belongs to ReportUniqueId and the table ends at kSlots, so another index would
    // replace that function or write past the end.
    static_assert(((S.index >= 1 && S.index <= Contract::kSlots) && ...));
    // One entry more than there are slots: three slots need entries 0 to 3.
    auto** table = new void*[Contract::kSlots + 1]{};
    table[0] = reinterpret_cast<void*>(&ReportUniqueId);
    ((table[S.index] = FunctionOf<S>()), ...);
    // The name must contain a dot, since strrchr gives null without one. Both names point into the
    // contract's own string, so nothing is copied.
    return {table, std::strrchr(Contract::kInterface.name, '.') + 1, Contract::kInterface.name, Contract::kInterface.id};
}

template <class Contract, int I>
FakeInterface CollectionOf() {
    static_assert(Contract::kSlots == 1);
    auto** table = new void*[2]{};
    table[0] = reinterpret_cast<void*>(&ReportUniqueId);
    // The table has two entries and the first is taken, so this index has to be 1.
    table[Contract::kFindNext.index] = reinterpret_cast<void*>(Iterator<Contract::kFindNext, I>::function);
    return {table, std::strrchr(Contract::kInterface.name, '.') + 1, Contract::kInterface.name, Contract::kInterface.id};
}

std::vector<FakeInterface>& Interfaces() {
    using namespace velkor::contract;
    using Bar = BeamSectionBar;
    using Box = BeamSectionBox;
    using Chan = BeamSectionChan;
    using Hexa = BeamSectionHexa;
    using ISection = BeamSectionI;
    using LSection = BeamSectionL;
    using Rod = BeamSectionRod;
    using Sketch = BeamSectionSketch;
    using Tube = BeamSectionTube;
    using TSection = BeamSectionT;
    using Manager = IdealizedBeamManager;
    using Beam = IdealizedBeam;
    // Built on the first call and kept behind a pointer that is never deleted, so no destructor
    // takes it away while the process exits. The order of slots within an entry does not matter,
    // as each is placed by its own index.
    static auto* interfaces = new std::vector<FakeInterface>{
        FakeOf<Bar, Bar::kW, Bar::kH, Bar::kEdit>(),
        FakeOf<Box, Box::kW, Box::kH, Box::kTtb, Box::kTss, Box::kEdit>(),
        FakeOf<Chan, Chan::kW, Chan::kH, Chan::kTw, Chan::kTf, Chan::kEdit>(),
        FakeOf<Hexa, Hexa::kWs, Hexa::kW, Hexa::kH, Hexa::kEdit>(),
        FakeOf<ISection, ISection::kH, ISection::kWbf, ISection::kWtf, ISection::kTw, ISection::kTbf, ISection::kTtf,
               ISection::kEdit>(),
        FakeOf<LSection, LSection::kLv, LSection::kLh, LSection::kTh, LSection::kTv, LSection::kEdit>(),
        FakeOf<Rod, Rod::kR, Rod::kEdit>(),
        FakeOf<Sketch, Sketch::kSketch, Sketch::kEdit, Sketch::kOriginBoundingBoxCenterOffset>(),
        FakeOf<Tube, Tube::kRo, Tube::kRi, Tube::kEdit>(),
        FakeOf<TSection, TSection::kW, TSection::kH, TSection::kTf, TSection::kTw, TSection::kEdit>(),
        CollectionOf<IBeamSectionCollection, 0>(),
        FakeOf<IBeamSection, IBeamSection::kName, IBeamSection::kType>(),
        CollectionOf<IdealizedBeamCollection, 1>(),
        FakeOf<Manager, Manager::kGetSection, Manager::kAddBeamSectionRod, Manager::kAddBeamSectionBox,
               Manager::kAddBeamSectionChan, Manager::kAddBeamSectionHexa, Manager::kAddBeamSectionT,
               Manager::kAddBeamSectionBar, Manager::kAddBeamSectionI, Manager::kAddBeamSectionL,
               Manager::kAddBeamSectionTube, Manager::kAddBeamSectionSketch, Manager::kAddIdealizedBeam,
               Manager::kGetIdealizedBeam>(),
        FakeOf<Beam, Beam::kMaterial, Beam::kSetMaterial, Beam::kSection, Beam::kSetSection, Beam::kCurve,
               Beam::kMeshCollectorPrefix, Beam::kSetMeshCollectorPrefix, Beam::kGetOrientationByVector,
               Beam::kSetOrientationByVector, Beam::kOffsetStart, Beam::kSetOffsetStart, Beam::kOffsetEnd,
               Beam::kSetOffsetEnd, Beam::kXoffsetStart, Beam::kSetXOffsetStart, Beam::kXoffsetEnd,
               Beam::kSetXOffsetEnd>(),
    };
    // LookUp hands out addresses of the elements, so the vector must not grow or be reordered once
    // it is built.
    return *interfaces;
}

}  // namespace

// The numbers must match those given to CollectionOf in Interfaces, or the trace would name the
// wrong collection's iterator.
void RegisterStaticNames(std::map<const void*, std::string>& names) {
    names[reinterpret_cast<const void*>(&IteratorStep<0>)] = "iterator(IBeamSectionCollection)";
    names[reinterpret_cast<const void*>(&IteratorStep<1>)] = "iterator(IdealizedBeamCollection)";
}

// Compares the full dotted name and returns the fake itself, the same address on each call. A name
// that matches none gives null.
void* LookUp(const std::string& name) {
    for (FakeInterface& fake : Interfaces())
        if (name == fake.name) return &fake;
    return nullptr;
}

// Goes by the short name, unlike LookUp, so a full dotted name finds nothing and gives 0.
unsigned int ExpectedId(const std::string& iface) {
    for (const FakeInterface& fake : Interfaces())
        if (iface == fake.short_name) return fake.id;
    return 0;
}

}  // namespace rec
