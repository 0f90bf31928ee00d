// The fake interface objects, with the slot tables of the host's fifteen
// interfaces as the library's contract names them. Each slot records its arguments, takes its status from the
// script, and writes its outputs from the script.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "bridge/contract/BeamSectionBar.hpp"
#include "bridge/contract/BeamSectionBox.hpp"
#include "bridge/contract/BeamSectionChan.hpp"
#include "bridge/contract/BeamSectionHexa.hpp"
#include "bridge/contract/BeamSectionI.hpp"
#include "bridge/contract/BeamSectionL.hpp"
#include "bridge/contract/BeamSectionRod.hpp"
#include "bridge/contract/BeamSectionSketch.hpp"
#include "bridge/contract/BeamSectionT.hpp"
#include "bridge/contract/BeamSectionTube.hpp"
#include "bridge/contract/IBeamSection.hpp"
#include "bridge/contract/IBeamSectionCollection.hpp"
#include "bridge/contract/IdealizedBeam.hpp"
#include "bridge/contract/IdealizedBeamCollection.hpp"
#include "bridge/contract/IdealizedBeamManager.hpp"
#include "tests/native/recording/recording.hpp"

namespace rec {
namespace {

// What the library receives as an interface pointer. The slots get the same pointer back as their
// first argument and cast it to this type to find out which interface was called.
struct FakeInterface {
    void* const* table;  // first member, as the library reads it
    const char* short_name;
    const char* name;
    unsigned int id;
};

// Hands out the scripted outputs of one slot call in order. It keeps a reference, so the vector
// must outlive it; SlotFn gives it a local copy of the script.
class Cursor {
public:
    explicit Cursor(const std::vector<Output>& outputs) : outputs_(outputs) {}

    template <class T>
    T Next(T fallback) {
        // A script may be shorter than the slot's outputs. With the single output 1.5, a RunOut<2>
        // writes 1.5 and then 0.0.
        if (next_ >= outputs_.size()) return fallback;
        const Output& output = outputs_[next_++];
        // The type must match exactly. An output of another type is used up all the same and the
        // fallback is written, so the outputs after it keep their places.
        if (const T* value = std::get_if<T>(&output)) return *value;
        return fallback;
    }

private:
    const std::vector<Output>& outputs_;
    std::size_t next_ = 0;
};

// Parameter kinds of the slots, after the interface object.
struct In {
    // Does nothing and takes no output from the cursor, so SlotFn can call Write on every
    // parameter without telling inputs from outputs.
    template <class A>
    static void Write(A, Cursor&) {}
};
struct OmIn : In {
    using Arg = void*;
    static std::string Show(Arg a) { return NameOf(a); }
};
struct TagIn : In {
    using Arg = std::uint32_t;
    // Uses the same naming as the tag functions of ORVJni, so a tag can be followed through the
    // trace by its text.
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
    // Shows the byte as a number, so a flag passed as 2 appears as 2 and not as 1.
    static std::string Show(Arg a) { return std::to_string(static_cast<unsigned>(a)); }
};
struct TextIn : In {
    using Arg = TEXT_s*;
    static std::string Show(Arg a) { return NameOf(a); }
};
template <int N>
struct RunIn : In {
    using Arg = const double*;
    // The pointer carries no length, so N comes from the slot's row in Interfaces. A null run is
    // shown as null and not read.
    static std::string Show(Arg a) {
        if (a == nullptr) return "null";
        std::string text = "{";
        for (int i = 0; i < N; ++i) text += (i ? ", " : "") + ShowDouble(a[i]);
        return text + "}";
    }
};

struct Out {
    // An address would change from run to run, so the trace tells only whether the caller supplied
    // a place for the output.
    static std::string Show(const void* a) { return a ? "out" : "null"; }
};
template <int N>
struct RunOut : Out {
    using Arg = double*;
    static void Write(Arg a, Cursor& c) {
        // Each element takes its own scripted output, so a RunOut<3> uses up three.
        for (int i = 0; i < N; ++i) a[i] = c.Next(0.0);
    }
};
struct TagOut : Out {
    using Arg = std::uint32_t*;
    static void Write(Arg a, Cursor& c) { *a = c.Next(std::uint32_t{0}); }
};
struct OmOut : Out {
    using Arg = void**;
    // The fallback is an argument and thus made even when the script supplies a pointer. A
    // scripted null pointer is a match and is written as null.
    static void Write(Arg a, Cursor& c) { *a = c.Next<void*>(Om("om(result)")); }
};
struct TextOut : Out {
    using Arg = TEXT_s**;
    // The script holds only the contents as a string; a separate text object is made from it on
    // every call.
    static void Write(Arg a, Cursor& c) { *a = NewText(c.Next(std::string("host text"))); }
};
struct IntOut : Out {
    using Arg = std::int32_t*;
    static void Write(Arg a, Cursor& c) { *a = c.Next(std::int32_t{0}); }
};
struct FlagOut : Out {
    using Arg = unsigned char*;
    // The type is spelled out because a plain 0 would make Next look for an int, and a scripted
    // unsigned char would never match.
    static void Write(Arg a, Cursor& c) { *a = c.Next<unsigned char>(0); }
};

template <int N>
std::string SlotName(const FakeInterface* self) {
    // Slot 3 of BeamSectionBar becomes BeamSectionBar[3]. Tests build the same string to make a
    // slot throw, so the two forms must stay equal.
    return std::string(self->short_name) + "[" + std::to_string(N) + "]";
}

// A function of its own so that its strings are destroyed when it returns, before SlotFn applies
// the action. The comma fold runs from left to right, which puts the arguments in call order.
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
    // Scripts are found by short name and slot number, so all calls of one slot share an entry.
    // The copy keeps the outputs steady while the cursor reads them.
    const SlotScript script = Slot(self->short_name, N);
    // A status scripted for this very call wins over the slot's standing one: with code 5 and a
    // script status of 0, the slot returns 5.
    int status = action.failure == Failure::Status ? action.code : script.status;
    // Normally a failing slot leaves its outputs alone. With write_on_failure it fills them
    // anyway, which exposes a caller that uses them despite the status.
    if (status == 0 || script.write_on_failure) {
        // Parameters are written from left to right, so the script lists outputs in that order.
        // The orientation getter takes six: three doubles, an integer and two flags.
        Cursor cursor(script.outputs);
        (K::Write(args, cursor), ...);
    }
    return status;
}

// Sits in slot 0 of each table and returns the interface's id instead of a status.
unsigned int ReportUniqueId(void* object) {
    auto* self = static_cast<FakeInterface*>(object);
    const Action action = Record(SlotName<0>(self), SlotName<0>(self), nullptr);
    Apply(action, nullptr);
    // Here a scripted status stands in for the id itself, which lets a test make the interface
    // report a different one.
    if (action.failure == Failure::Status) return static_cast<unsigned int>(action.code);
    // A local copy is handed on, so the id in the table entry stays as it is.
    unsigned int id = self->id;
    ReportedId(self->short_name, id);
    return id;
}

template <int I>
int IteratorStep(unsigned int, unsigned int*, void*) {
    Record("iterator step", "iterator step", nullptr);
    return 0;
}

// Returns a function pointer where the other operations return a status, so it reads no SlotScript
// and has no outputs to write.
template <int N, int I>
Velkor::ORVJni::IteratorFunction IteratorOf(void* object) {
    auto* self = static_cast<FakeInterface*>(object);
    const Action action = Record(SlotName<N>(self), SlotName<N>(self) + "()", nullptr);
    Apply(action, nullptr);
    return &IteratorStep<I>;
}

// One operation of a fake table: its slot and the kinds of its parameters.
template <int N, class... K>
struct Op {
    static constexpr int slot = N;
    // The cast drops the signature so that slots of all shapes fit one table. A caller must cast
    // back to exactly int(void*, the Arg types of K).
    static void* Function() { return reinterpret_cast<void*>(&SlotFn<N, K...>); }
};

// A collection's slot, which hands out the iterator step numbered I.
template <int N, int I>
struct IteratorOp {
    static constexpr int slot = N;
    static void* Function() { return reinterpret_cast<void*>(&IteratorOf<N, I>); }
};

// Ignores the number and yields T. Expanded over the indices 0, 1, 2 it repeats DoubleIn three
// times.
template <std::size_t, class T>
using Same = T;

// Declared only, so that the specialization below can deduce the list of indices from an
// index_sequence.
template <int N, class Positions>
struct EditOf;
template <int N, std::size_t... I>
struct EditOf<N, std::index_sequence<I...>> {
    using type = Op<N, OmIn, Same<I, DoubleIn>...>;
};
template <int N, class Positions>
struct AddOf;
template <int N, std::size_t... I>
struct AddOf<N, std::index_sequence<I...>> {
    using type = Op<N, TagIn, TextIn, Same<I, DoubleIn>..., OmOut>;
};

// One double through a pointer is a run of length 1, so it shares the writing code of the longer
// runs.
template <int N>
using Getter = Op<N, OmIn, RunOut<1>>;
template <int N, int Arity>
using Edit = typename EditOf<N, std::make_index_sequence<Arity>>::type;
template <int N, int Arity>
using Add = typename AddOf<N, std::make_index_sequence<Arity>>::type;

// Made once per interface and never freed, as the host's tables are. Each
// operation sits in its own slot, whatever order the list gives.
template <class... Ops>
void* const* Table() {
    // The highest slot decides the size: slots 3, 5 and 4 need six entries. The leading 0 keeps
    // max valid for an empty list and leaves room for slot 0.
    constexpr int size = std::max({0, Ops::slot...}) + 1;
    // The braces set every entry to null, so a slot that no operation claims holds no function and
    // must not be called.
    auto** table = new void*[size]{};
    // Filled before the operations, so an operation given slot 0 would replace it; the slots in
    // the lists must start at 1.
    table[0] = reinterpret_cast<void*>(&ReportUniqueId);
    ((table[Ops::slot] = Ops::Function()), ...);
    return table;
}

// The short name is the part after the last dot, so "a.b.Bar" gives "Bar". The name must contain a
// dot, because strrchr otherwise returns null, and it must outlive the entry, which points into
// it.
FakeInterface Fake(void* const* table, const velkor::contract::Interface& interface) {
    return {table, std::strrchr(interface.name, '.') + 1, interface.name, interface.id};
}

// Binds each contract slot number to its parameter kinds. These lists fix the exact function type
// behind each table entry, so a changed signature has to be changed here as well.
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
    // Built on first use and never destroyed, so entries remain valid during process exit. Nothing
    // may be added later: LookUp hands out addresses of elements, and growth would move them.
    static auto* interfaces = new std::vector<FakeInterface>{
        Fake(Table<Getter<Bar::kW>, Getter<Bar::kH>, Edit<Bar::kEdit, 2>>(), Bar::kInterface),
        Fake(Table<Getter<Box::kW>, Getter<Box::kH>, Getter<Box::kTtb>, Getter<Box::kTss>, Edit<Box::kEdit, 4>>(),
             Box::kInterface),
        Fake(Table<Getter<Chan::kW>, Getter<Chan::kH>, Getter<Chan::kTw>, Getter<Chan::kTf>, Edit<Chan::kEdit, 4>>(),
             Chan::kInterface),
        Fake(Table<Getter<Hexa::kWs>, Getter<Hexa::kW>, Getter<Hexa::kH>, Edit<Hexa::kEdit, 3>>(), Hexa::kInterface),
        Fake(Table<Getter<ISection::kH>, Getter<ISection::kWbf>, Getter<ISection::kWtf>, Getter<ISection::kTw>,
                   Getter<ISection::kTbf>, Getter<ISection::kTtf>, Edit<ISection::kEdit, 6>>(),
             ISection::kInterface),
        Fake(Table<Getter<LSection::kLv>, Getter<LSection::kLh>, Getter<LSection::kTh>, Getter<LSection::kTv>,
                   Edit<LSection::kEdit, 4>>(),
             LSection::kInterface),
        Fake(Table<Getter<Rod::kR>, Edit<Rod::kEdit, 1>>(), Rod::kInterface),
        Fake(Table<Op<Sketch::kSketch, OmIn, TagOut>, Op<Sketch::kEdit, OmIn, TagIn>,
                   Op<Sketch::kOriginBoundingBoxCenterOffset, OmIn, RunOut<2>>>(),
             Sketch::kInterface),
        Fake(Table<Getter<Tube::kRo>, Getter<Tube::kRi>, Edit<Tube::kEdit, 2>>(), Tube::kInterface),
        Fake(Table<Getter<TSection::kW>, Getter<TSection::kH>, Getter<TSection::kTf>, Getter<TSection::kTw>,
                   Edit<TSection::kEdit, 4>>(),
             TSection::kInterface),
        Fake(Table<IteratorOp<IBeamSectionCollection::kFindNext, 0>>(), IBeamSectionCollection::kInterface),
        Fake(Table<Op<IBeamSection::kName, OmIn, TextOut>, Op<IBeamSection::kType, OmIn, IntOut>>(),
             IBeamSection::kInterface),
        Fake(Table<IteratorOp<IdealizedBeamCollection::kFindNext, 1>>(), IdealizedBeamCollection::kInterface),
        Fake(Table<Op<Manager::kGetSection, TagIn, TextIn, OmOut>, Add<Manager::kAddBeamSectionRod, 1>,
                   Add<Manager::kAddBeamSectionBox, 4>, Add<Manager::kAddBeamSectionChan, 4>,
                   Add<Manager::kAddBeamSectionHexa, 3>, Add<Manager::kAddBeamSectionT, 4>,
                   Add<Manager::kAddBeamSectionBar, 2>, Add<Manager::kAddBeamSectionI, 6>,
                   Add<Manager::kAddBeamSectionL, 4>, Add<Manager::kAddBeamSectionTube, 2>,
                   Op<Manager::kAddBeamSectionSketch, TagIn, TextIn, TagIn, OmOut>,
                   Op<Manager::kAddIdealizedBeam, TagIn, TagIn, OmOut>,
                   Op<Manager::kGetIdealizedBeam, TagIn, TagIn, OmOut>>(),
             Manager::kInterface),
        Fake(Table<Op<Beam::kMaterial, OmIn, TagOut>, Op<Beam::kSetMaterial, OmIn, TagIn>,
                   Op<Beam::kSection, OmIn, OmOut>, Op<Beam::kSetSection, OmIn, OmIn>,
                   Op<Beam::kCurve, OmIn, TagOut>, Op<Beam::kMeshCollectorPrefix, OmIn, TextOut>,
                   Op<Beam::kSetMeshCollectorPrefix, OmIn, TextIn>,
                   Op<Beam::kGetOrientationByVector, OmIn, RunOut<3>, IntOut, FlagOut, FlagOut>,
                   Op<Beam::kSetOrientationByVector, OmIn, RunIn<3>, IntIn, FlagIn, FlagIn>,
                   Op<Beam::kOffsetStart, OmIn, RunOut<2>>, Op<Beam::kSetOffsetStart, OmIn, RunIn<2>>,
                   Op<Beam::kOffsetEnd, OmIn, RunOut<2>>, Op<Beam::kSetOffsetEnd, OmIn, RunIn<2>>,
                   Getter<Beam::kXoffsetStart>, Op<Beam::kSetXOffsetStart, OmIn, DoubleIn>,
                   Getter<Beam::kXoffsetEnd>, Op<Beam::kSetXOffsetEnd, OmIn, DoubleIn>>(),
             Beam::kInterface),
    };
    return *interfaces;
}

}  // namespace

// The numbers 0 and 1 must agree with those given to IteratorOp in Interfaces. If they were
// swapped there, each collection's step would appear in the trace under the other's name.
void RegisterStaticNames(std::map<const void*, std::string>& names) {
    names[reinterpret_cast<const void*>(&IteratorStep<0>)] = "iterator(IBeamSectionCollection)";
    names[reinterpret_cast<const void*>(&IteratorStep<1>)] = "iterator(IdealizedBeamCollection)";
}

// Compares the full dotted name, unlike ExpectedId. The result points at an entry whose first
// member is the table, which is how the library reaches the slots; an unknown name gives null.
void* LookUp(const std::string& name) {
    for (FakeInterface& fake : Interfaces())
        if (name == fake.name) return &fake;
    return nullptr;
}

// Reads the id without calling slot 0, so asking for it adds nothing to the trace. An unknown
// short name gives 0.
unsigned int ExpectedId(const std::string& iface) {
    for (const FakeInterface& fake : Interfaces())
        if (iface == fake.short_name) return fake.id;
    return 0;
}

}  // namespace rec
