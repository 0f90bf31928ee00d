// Slot tables follow the library's interface definitions exactly; a slot
// function's parameters are (interface object, self handle, inputs, outputs).
#include "host/interfaces.hpp"

#include <array>
#include <atomic>
#include <charconv>
#include <cstring>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/control.hpp"
#include "host/fault_site.hpp"
#include "host/main_thread.hpp"
#include "host/model.hpp"
#include "host/status.hpp"
#include "velkor/compiler.hpp"
#include "velkor/contract/beams.hpp"
#include "velkor/contract/host_services.hpp"
#include "velkor/contract/sections.hpp"

namespace velkor::host {
namespace {

// Indexes everything kept per interface: kDefinitions, g_lookups and the tables and objects of
// Published. Since the shapes come first, SectionOperation casts a Shape straight to an index;
// IBeamSection then has index 10 and kInterfaceCount is 15.
enum Index : int {
    // The ten section shapes first, in the order of Shape.
    kIBeamSection = kShapeCount,
    kIBeamSectionCollection,
    kIdealizedBeamManager,
    kIdealizedBeam,
    kIdealizedBeamCollection,
    kInterfaceCount,
};

// The contract of each interface, by index.
using Contracts = std::tuple<velkor::contract::BeamSectionBar, velkor::contract::BeamSectionBox,
                             velkor::contract::BeamSectionChan, velkor::contract::BeamSectionHexa,
                             velkor::contract::BeamSectionI, velkor::contract::BeamSectionL,
                             velkor::contract::BeamSectionRod, velkor::contract::BeamSectionSketch,
                             velkor::contract::BeamSectionT, velkor::contract::BeamSectionTube,
                             velkor::contract::IBeamSection, velkor::contract::IBeamSectionCollection,
                             velkor::contract::IdealizedBeamManager, velkor::contract::IdealizedBeam,
                             velkor::contract::IdealizedBeamCollection>;
// Only the count is checked here. The order must match Index too: operations take their interface
// name by Index, while the tables are placed by position in this tuple.
static_assert(std::tuple_size_v<Contracts> == kInterfaceCount);
template <int I>
using ContractAt = std::tuple_element_t<I, Contracts>;

// Walks the tuple at compile time until the type matches: for BeamSectionChan it passes Bar (0)
// and Box (1) and gives 2. A contract that is not in the tuple runs past its end and does not
// compile.
template <class Contract, int I = 0>
constexpr int IndexOfContract() {
    if constexpr (std::is_same_v<ContractAt<I>, Contract>) {
        return I;
    } else {
        return IndexOfContract<Contract, I + 1>();
    }
}

// Expands to one kInterface per contract, in tuple order, so an index means the same interface
// here as in Contracts.
template <std::size_t... I>
constexpr std::array<velkor::contract::Interface, kInterfaceCount> Definitions(std::index_sequence<I...>) {
    return {ContractAt<I>::kInterface...};
}
constexpr auto kDefinitions = Definitions(std::make_index_sequence<kInterfaceCount>{});

// Counted by CountLookup and read by InterfaceLookups, possibly on different threads, hence
// atomic. Static storage starts the counts at zero.
std::atomic<long> g_lookups[kInterfaceCount];

constexpr const char* NameOf(int index) { return kDefinitions[index].name; }

// ---- operation log arguments

std::string Arg(double value) {
    // to_chars without a precision writes the shortest text that reads back as the same double,
    // whatever the locale: 0.1 gives "0.1". The longest such text has 24 characters, so 32 are
    // enough and the error need not be looked at.
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    (void)error;
    return std::string(text, end);
}
std::string Arg(int value) { return std::to_string(value); }
std::string Arg(unsigned tag) { return std::to_string(tag); }
std::string Arg(unsigned char flag) { return std::to_string(static_cast<int>(flag)); }
std::string Arg(const TEXT_s* text) { return Quoted(text); }
// The model is asked only on the main thread. An operation is logged before the main-thread rule
// is applied, so this can also run on another thread, where the handle is only told apart from
// null.
std::string Arg(const void* om) {
    if (MainThread::IsCurrent()) return TheModel().Describe(om);
    return om == nullptr ? "null" : "(handle)";
}
template <std::size_t N>
std::string Arg(const std::array<double, N>& values) {
    // The values 1, 0 and 0 come out as "(1, 0, 0)", one bracketed argument in the log.
    std::string out = "(";
    for (std::size_t i = 0; i < N; ++i) out += (i ? ", " : "") + Arg(values[i]);
    return out + ")";
}

template <class... T>
std::string Args(const T&... values) {
    // The fold runs from left to right, and a separator is added once out holds something: a tag 7
    // and a value 2.5 give "7, 2.5".
    std::string out;
    ((out += (out.empty() ? "" : ", ") + Arg(values)), ...);
    return out;
}

// An operation's name, or what gives it when it is costly to find (a
// dimension's name): only the log, a refusal and injection need it.
inline const char* OperationName(const char* name) { return name; }
// A name given as text picks the overload above, since a plain function wins over an equally good
// template. What arrives here is a callable, and it is called only when the name is needed.
template <class Name>
const char* OperationName(Name name) {
    return name();
}

// describe is called here and not by the slot function, so no argument text is built while the log
// is off.
template <class Name, class Describe>
VELKOR_NO_INLINE void LogOperation(int index, Name name, Describe describe) {
    Log(NameOf(index), OperationName(name), describe());
}

// The status from Refuse becomes the operation's own result. The counter needs an atomic add
// because several threads can be refused at once; relaxed order is enough, as nothing else is read
// on the strength of it.
VELKOR_NO_INLINE int RefuseOffMainThread(int index, const char* operation) {
    counters().off_main_operations.fetch_add(1, std::memory_order_relaxed);
    return status::Refuse(status::kOffMainThread,
                          std::string(NameOf(index)) + "." + operation + " called off the host main thread");
}

// Every operation but slot 0 and the collections' slot 1 runs through here:
// log, main-thread rule, count, the mark of the running operation, injected
// failures, then the body. A direct call pays a load for each rule; what a
// rule does when it applies is out of line, so that the body saves no
// registers for it. The mark is taken down on a return only: after a fault
// or a throw the handler reads it, then forgets it.
template <class Name, class Describe, class Body>
int Operation(int index, Name name, Describe&& describe, Body&& body) {
    // Logging comes before the thread check, so a refused call appears in the log too. The count
    // comes after it, so host_operations leaves refused calls out but includes those that fail by
    // injection.
    if (LogEnabled()) [[unlikely]] LogOperation(index, name, describe);
    if (!MainThread::IsCurrent()) [[unlikely]] return RefuseOffMainThread(index, OperationName(name));
    CountOnMainThread(counters().host_operations);
    SetRunningOperation(Running(NameOf(index), name));
    int s = 0;
    // Injection runs with the mark already set, and a nonzero status from it takes the place of
    // the body, which then does not run.
    if (Armed()) [[unlikely]] s = Injected(NameOf(index), OperationName(name));
    if (s == 0) s = body();
    SetRunningOperation({});
    return s;
}

// The cast drops the function's signature, because a table holds untyped pointers. For the slots
// from 1 up, Transcribed compares the signature with the contract, which is why functions should
// reach a table through it.
template <class F>
void* Slot(F* function) {
    return reinterpret_cast<void*>(function);
}

// Slot 0 gives the id itself and not a status, so it cannot go through Operation. When
// WrongUniqueId says so for this interface, the complement is given instead, which differs from
// the real id in every bit.
template <int I>
unsigned UniqueId(void*) {
    const velkor::contract::Interface& d = kDefinitions[I];
    return WrongUniqueId(d.name) ? ~d.id : d.id;
}

// Turns any index into the type double, so that a pack of indices becomes as many double
// parameters: Edit with 0, 1, 2, 3 takes four doubles after the handle.
template <std::size_t>
using Dbl = double;

// ---- sections

template <Shape S, class Name, class Describe, class Body>
int SectionOperation(Name name, void* om, Describe&& describe, Body&& body) {
    // The handle is resolved inside the body, after the thread check, so the model is not searched
    // from another thread. A nonzero status from SectionOf is returned as it is, and body runs
    // only with a section of shape S.
    return Operation(static_cast<int>(S), name, describe, [=] {
        Section* section = nullptr;
        if (int s = TheModel().SectionOf(om, S, &section)) return s;
        return body(*section);
    });
}

// D is the position in both the section's dims and the names in InfoOf(S).dims, so the two must be
// in the same order. *out is written only when the operation succeeds.
template <Shape S, int D>
int ReadDimension(void*, void* om, double* out) {
    // The name lambda must capture nothing: Running keeps it as a plain function pointer, and with
    // a capture its static_assert would stop the build.
    return SectionOperation<S>([] { return InfoOf(S).dims[D]; }, om, [=] { return Args(om); },
                               [=](Section& section) { *out = section.dims[D]; return 0; });
}

// Only the number of indices matters here. The values fill dims in parameter order, and that order
// has to be the one ReadDimension uses: for a bar, the first value is what slot kW reads as
// dims[0].
template <Shape S, std::size_t... I>
int Edit(void*, void* om, Dbl<I>... values) {
    const std::array<double, sizeof...(I)> dims{values...};
    return SectionOperation<S>("edit", om, [=] { return Args(om, values...); },
                            [=](Section& section) { return TheModel().EditSection(section, dims); });
}

// A sketch section is defined by the tag of its sketch and not by dimensions, so it has its own
// reader and edit beside the templates above.
int SketchOfSection(void*, void* om, unsigned* out) {
    return SectionOperation<Shape::kSketch>("sketch", om, [=] { return Args(om); },
                            [=](Section& section) { *out = section.sketch; return 0; });
}

int EditSketchSection(void*, void* om, unsigned sketch) {
    return SectionOperation<Shape::kSketch>("edit", om, [=] { return Args(om, sketch); },
                            [=](Section& section) { return TheModel().EditSketchSection(section, sketch); });
}

// out must have room for two doubles. They are written after the centre has been computed, so a
// failure before that leaves them untouched.
int BoundingBoxCenterOffset(void*, void* om, double* out) {
    return SectionOperation<Shape::kSketch>("originBoundingBoxCenterOffset", om, [=] { return Args(om); },
                            [=](Section& section) {
                                const auto center = TheModel().BoundingBoxCenter(section);
                                out[0] = center[0];
                                out[1] = center[1];
                                return 0;
                            });
}

// ---- any section

template <class Body>
int AnySectionOperation(const char* operation, void* om, Body&& body) {
    // Runs under the name of IBeamSection and accepts a section of whatever shape, where
    // SectionOperation insists on one. The handle is the same kind, so one section can be used
    // through both interfaces.
    return Operation(kIBeamSection, operation, [=] { return Args(om); }, [=] {
        Section* section = nullptr;
        if (int s = TheModel().AnySectionOf(om, &section)) return s;
        return body(*section);
    });
}

int SectionName(void*, void* om, TEXT_s** out) {
    return AnySectionOperation("name", om, [=](Section& section) { *out = NewText(section.name); return 0; });
}

// The numeric value of Shape leaves the host here. Renumbering Shape would therefore change what
// callers receive, besides moving the interface indices.
int SectionType(void*, void* om, int* out) {
    return AnySectionOperation("type", om, [=](Section& section) {
        *out = static_cast<int>(section.shape);
        return 0;
    });
}

// ---- collections: slot 1 hands out the step function, which runs a step on
// the host main thread. A step writes the item at `position` (null past the
// end) and the position of the one after it.

template <int Collection, class All>
int Step(unsigned position, unsigned* next, void* item, All all) {
    // With two items, position 0 gives the first and next 1, position 1 gives the second and next
    // 2, and position 2 gives null and leaves next at 2, so stepping on past the end stays there.
    // item is really a void**, passed untyped. all is called inside the body, so the list is
    // fetched only on the main thread.
    return Operation(Collection, "step", [=] { return Args(position); }, [=] {
        const auto& items = all();
        *static_cast<void**>(item) = position < items.size() ? HandleOf(items[position]) : nullptr;
        *next = position < items.size() ? position + 1 : position;
        return 0;
    });
}

// No state is kept between steps. The list is asked for anew each time, and a position refers to
// the list as it is at that moment, so a change to the model between two steps can shift what
// comes next.
int StepSections(unsigned position, unsigned* next, void* item) {
    return Step<kIBeamSectionCollection>(position, next, item, [] { return TheModel().Sections(); });
}

int StepBeams(unsigned position, unsigned* next, void* item) {
    return Step<kIdealizedBeamCollection>(position, next, item, [] { return TheModel().Beams(); });
}

// Gives only the address of the step function and reads nothing from the model, so it needs
// neither the main thread nor Operation. The rules apply once the step itself is called.
Velkor::ORVJni::IteratorFunction SectionIterator(void*) { return &StepSections; }
Velkor::ORVJni::IteratorFunction BeamIterator(void*) { return &StepBeams; }

// ---- manager: every operation makes or finds one object and gives its handle.

template <class Made, class Describe, class Make>
int ManagerOperation(const char* operation, unsigned manager, void** out, Describe&& describe, Make&& make) {
    // The manager tag is checked before make runs, so a wrong one changes nothing in the model.
    // *out is written only after both have returned 0; on failure the caller's variable keeps its
    // old value. Made is given explicitly, as out is untyped and cannot tell it.
    return Operation(kIdealizedBeamManager, operation, describe, [=] {
        if (int s = TheModel().CheckManager(manager)) return s;
        Made* made = nullptr;
        if (int s = make(&made)) return s;
        *out = HandleOf(made);
        return 0;
    });
}

template <Shape S>
constexpr const char* AddName() {
    // There is no default, so that a compiler which checks enum switches can point out a new shape
    // without a name.
    switch (S) {
        case Shape::kBar: return "addBeamSectionBar";
        case Shape::kBox: return "addBeamSectionBox";
        case Shape::kChan: return "addBeamSectionChan";
        case Shape::kHexa: return "addBeamSectionHexa";
        case Shape::kI: return "addBeamSectionI";
        case Shape::kL: return "addBeamSectionL";
        case Shape::kRod: return "addBeamSectionRod";
        case Shape::kSketch: return "addBeamSectionSketch";
        case Shape::kT: return "addBeamSectionT";
        case Shape::kTube: return "addBeamSectionTube";
    }
    return "";
}

// A failed search is reported by the status of FindSection and not by a null handle.
int GetSection(void*, unsigned manager, TEXT_s* name, void** out) {
    return ManagerOperation<Section>("getSection", manager, out, [=] { return Args(manager, name); },
                                     [=](Section** made) { return TheModel().FindSection(name, made); });
}

// The doubles stand between name and out, as the library passes them: for a tube the function
// takes manager, name, two doubles and out. The pack may stand in the middle because its indices
// are given explicitly and not deduced.
template <Shape S, std::size_t... I>
int AddSection(void*, unsigned manager, TEXT_s* name, Dbl<I>... values, void** out) {
    const std::array<double, sizeof...(I)> dims{values...};
    // The 0 fills the sketch argument, which a section defined by dimensions does not use;
    // AddSketchSection does the reverse, with empty dims and the sketch's tag.
    return ManagerOperation<Section>(AddName<S>(), manager, out, [=] { return Args(manager, name, values...); },
                                     [=](Section** made) { return TheModel().AddSection(S, name, dims, 0, made); });
}

int AddSketchSection(void*, unsigned manager, TEXT_s* name, unsigned sketch, void** out) {
    return ManagerOperation<Section>(
        AddName<Shape::kSketch>(), manager, out, [=] { return Args(manager, name, sketch); },
        [=](Section** made) { return TheModel().AddSection(Shape::kSketch, name, {}, sketch, made); });
}

// Differs from GetIdealizedBeam only in asking the model to add a beam for the curve instead of
// finding one. Both are logged and checked in the same way.
int AddIdealizedBeam(void*, unsigned manager, unsigned curve, void** out) {
    return ManagerOperation<Beam>("addIdealizedBeam", manager, out, [=] { return Args(manager, curve); },
                                  [=](Beam** made) { return TheModel().AddBeam(curve, made); });
}

int GetIdealizedBeam(void*, unsigned manager, unsigned curve, void** out) {
    return ManagerOperation<Beam>("getIdealizedBeam", manager, out, [=] { return Args(manager, curve); },
                                  [=](Beam** made) { return TheModel().FindBeam(curve, made); });
}

// ---- idealized beam

template <class Describe, class Body>
int BeamOperation(const char* operation, void* om, Describe&& describe, Body&& body) {
    // The counterpart of SectionOperation for beams: the handle is resolved on the main thread,
    // and body sees the beam only when BeamOf returned 0.
    return Operation(kIdealizedBeam, operation, describe, [=] {
        Beam* beam = nullptr;
        if (int s = TheModel().BeamOf(om, &beam)) return s;
        return body(*beam);
    });
}

// The beam's readers copy from the beam and return 0. Its setters change nothing here: they pass
// the value to the model and return the model's status, so a rule about values belongs there.
int Material(void*, void* om, unsigned* out) {
    return BeamOperation("material", om, [=] { return Args(om); }, [=](Beam& b) { *out = b.material; return 0; });
}
int SetMaterial(void*, void* om, unsigned tag) {
    return BeamOperation("setMaterial", om, [=] { return Args(om, tag); },
                         [=](Beam& b) { return TheModel().SetMaterial(b, tag); });
}
int SectionOfBeam(void*, void* om, void** out) {
    return BeamOperation("section", om, [=] { return Args(om); }, [=](Beam& b) { *out = HandleOf(b.section); return 0; });
}
// Only the beam's handle is resolved here. The section's goes to the model as it came, so the
// model has to resolve it.
int SetSection(void*, void* om, void* section) {
    return BeamOperation("setSection", om, [=] { return Args(om, static_cast<const void*>(section)); },
                         [=](Beam& b) { return TheModel().SetSection(b, section); });
}
int CurveOfBeam(void*, void* om, unsigned* out) {
    return BeamOperation("curve", om, [=] { return Args(om); }, [=](Beam& b) { *out = b.curve; return 0; });
}
int Prefix(void*, void* om, TEXT_s** out) {
    return BeamOperation("meshCollectorPrefix", om, [=] { return Args(om); },
                         [=](Beam& b) { *out = NewText(b.prefix); return 0; });
}
int SetPrefix(void*, void* om, TEXT_s* prefix) {
    return BeamOperation("setMeshCollectorPrefix", om, [=] { return Args(om, prefix); },
                         [=](Beam& b) { return TheModel().SetPrefix(b, prefix); });
}
// vector must have room for three doubles. The four outputs are written together after the beam
// was found, so a failed lookup leaves them all unchanged.
int Orientation(void*, void* om, double* vector, int* axis, unsigned char* flipy, unsigned char* flipz) {
    return BeamOperation("getOrientationByVector", om, [=] { return Args(om); }, [=](Beam& b) {
        for (int i = 0; i < 3; ++i) vector[i] = b.orientation.vector[i];
        *axis = b.orientation.axis;
        *flipy = b.orientation.flipy;
        *flipz = b.orientation.flipz;
        return 0;
    });
}
// v must point to three doubles. They are copied into an array for the log because a bare pointer
// would match Arg(const void*) and be described as a handle. Vector 1, 0, 0 with axis 2 and flags
// 1 and 0 is logged after the beam as "(1, 0, 0), 2, 1, 0".
int SetOrientation(void*, void* om, const double* v, int axis, unsigned char flipy, unsigned char flipz) {
    return BeamOperation("setOrientationByVector", om,
                         [=] { return Args(om, std::array<double, 3>{v[0], v[1], v[2]}, axis, flipy, flipz); },
                         [=](Beam& b) { return TheModel().SetOrientation(b, v, axis, flipy, flipz); });
}

// One template serves both ends of the beam: kStart chooses the logged name and the field
// together, so the two cannot disagree.
template <bool kStart>
int Offset(void*, void* om, double* out) {
    return BeamOperation(kStart ? "offsetStart" : "offsetEnd", om, [=] { return Args(om); }, [=](Beam& b) {
        const auto& offset = kStart ? b.offset_start : b.offset_end;
        out[0] = offset[0];
        out[1] = offset[1];
        return 0;
    });
}
// xy must point to two doubles, copied for the log as in SetOrientation. The model receives the
// beam and the field of the chosen end, so one model function serves both ends.
template <bool kStart>
int SetOffset(void*, void* om, const double* xy) {
    return BeamOperation(kStart ? "setOffsetStart" : "setOffsetEnd", om,
                         [=] { return Args(om, std::array<double, 2>{xy[0], xy[1]}); },
                         [=](Beam& b) { return TheModel().SetOffset(b, kStart ? b.offset_start : b.offset_end, xy); });
}
template <bool kStart>
int XOffset(void*, void* om, double* out) {
    return BeamOperation(kStart ? "xoffsetStart" : "xoffsetEnd", om, [=] { return Args(om); }, [=](Beam& b) {
        *out = kStart ? b.xoffset_start : b.xoffset_end;
        return 0;
    });
}
template <bool kStart>
int SetXOffset(void*, void* om, double value) {
    return BeamOperation(kStart ? "setXOffsetStart" : "setXOffsetEnd", om, [=] { return Args(om, value); },
                         [=](Beam& b) {
                             // As in SetOffset, the chosen end's field is passed along with the
                             // beam.
                             return TheModel().SetXOffset(b, kStart ? b.xoffset_start : b.xoffset_end, value);
                         });
}

// ---- the published objects
// Each interface's table is written once, here: one line per slot, its
// function placed at the slot's index in the library's contract. The compiler
// holds each function to the type the contract declares for its slot, and
// each table to every slot of its interface, once each.

template <auto S, auto F>
struct Transcribed {
    // The contract's slot object S carries both its index and its function type, so a table line
    // states neither by hand.
    static constexpr int index = S.index;
    // Compares the whole function type, so a missing output or an int in place of a double counts
    // as a mismatch. It is kept as a value and not asserted here, so that Place can report it with
    // its own message.
    static constexpr bool typed = std::is_same_v<decltype(F), typename decltype(S)::Function*>;
    static void* Function() { return Slot(F); }
};

// Counts, for each slot from 1 to kSlots, the lines that name it, and wants exactly one. With
// three slots and indices 1, 2, 2, slot 2 is found twice and the result is false.
template <class Contract, class... T>
constexpr bool EachSlotOnce() {
    constexpr int indices[] = {T::index...};
    for (int k = 1; k <= Contract::kSlots; ++k) {
        int found = 0;
        for (int index : indices) found += index == k;
        if (found != 1) return false;
    }
    return true;
}

namespace contract = velkor::contract;
using Bar = contract::BeamSectionBar;
using Box = contract::BeamSectionBox;
using Chan = contract::BeamSectionChan;
using Hexa = contract::BeamSectionHexa;
using ISection = contract::BeamSectionI;
using LSection = contract::BeamSectionL;
using Rod = contract::BeamSectionRod;
using TSection = contract::BeamSectionT;
using Tube = contract::BeamSectionTube;
using SketchSection = contract::BeamSectionSketch;
using AnySection = contract::IBeamSection;
using Manager = contract::IdealizedBeamManager;
using BeamContract = contract::IdealizedBeam;

// The objects hold raw pointers into the vectors of tables. After the constructor no table may be
// resized, and a copy of this struct would still point into the tables of the first.
struct Published {
    std::array<std::vector<void*>, kInterfaceCount> tables;
    std::array<InterfaceObject, kInterfaceCount> objects;

    template <class Contract, class... T>
    void Place() {
        static_assert((T::typed && ...), "a function has another type than its slot in the contract");
        static_assert(sizeof...(T) == Contract::kSlots, "the contract has a slot this file does not transcribe");
        // The first condition lets this check pass when the count is already wrong, so a forgotten
        // line gives the message about the count and not also a misleading one about a duplicate.
        static_assert(sizeof...(T) != Contract::kSlots || EachSlotOnce<Contract, T...>(),
                      "a slot of the contract is transcribed twice");
        constexpr int index = IndexOfContract<Contract>();
        std::vector<void*>& table = tables[index];
        // One entry more than the contract's slots: those start at 1, and entry 0 is for UniqueId.
        // The nulls are then overwritten, since the asserts have shown that slots 1 to kSlots are
        // all named.
        table.assign(Contract::kSlots + 1, nullptr);
        table[0] = Slot(&UniqueId<index>);
        ((table[T::index] = T::Function()), ...);
    }

    // The order of the calls and of the lines in them does not matter, as each function goes to
    // its slot's own index. Every interface needs its Place, though: without one its table would
    // stay empty and its object would have no slots to call.
    Published() {
        Place<Bar,
              Transcribed<Bar::kW, &ReadDimension<Shape::kBar, 0>>,
              Transcribed<Bar::kH, &ReadDimension<Shape::kBar, 1>>,
              Transcribed<Bar::kEdit, &Edit<Shape::kBar, 0, 1>>>();
        Place<Box,
              Transcribed<Box::kW, &ReadDimension<Shape::kBox, 0>>,
              Transcribed<Box::kH, &ReadDimension<Shape::kBox, 1>>,
              Transcribed<Box::kTtb, &ReadDimension<Shape::kBox, 2>>,
              Transcribed<Box::kTss, &ReadDimension<Shape::kBox, 3>>,
              Transcribed<Box::kEdit, &Edit<Shape::kBox, 0, 1, 2, 3>>>();
        // The readers of two dimensions have the same type, so the compiler cannot notice swapped
        // numbers. The number has to follow the parameter order of edit: here Tw is 2 and Tf is 3,
        // while in the T section Tf is 2 and Tw is 3.
        Place<Chan,
              Transcribed<Chan::kW, &ReadDimension<Shape::kChan, 0>>,
              Transcribed<Chan::kH, &ReadDimension<Shape::kChan, 1>>,
              Transcribed<Chan::kTw, &ReadDimension<Shape::kChan, 2>>,
              Transcribed<Chan::kTf, &ReadDimension<Shape::kChan, 3>>,
              Transcribed<Chan::kEdit, &Edit<Shape::kChan, 0, 1, 2, 3>>>();
        // Ws comes first here, so dims[0] is Ws and W and H move to 1 and 2, unlike the bar and
        // the box, which begin with W.
        Place<Hexa,
              Transcribed<Hexa::kWs, &ReadDimension<Shape::kHexa, 0>>,
              Transcribed<Hexa::kW, &ReadDimension<Shape::kHexa, 1>>,
              Transcribed<Hexa::kH, &ReadDimension<Shape::kHexa, 2>>,
              Transcribed<Hexa::kEdit, &Edit<Shape::kHexa, 0, 1, 2>>>();
        Place<ISection,
              Transcribed<ISection::kH, &ReadDimension<Shape::kI, 0>>,
              Transcribed<ISection::kWbf, &ReadDimension<Shape::kI, 1>>,
              Transcribed<ISection::kWtf, &ReadDimension<Shape::kI, 2>>,
              Transcribed<ISection::kTw, &ReadDimension<Shape::kI, 3>>,
              Transcribed<ISection::kTbf, &ReadDimension<Shape::kI, 4>>,
              Transcribed<ISection::kTtf, &ReadDimension<Shape::kI, 5>>,
              Transcribed<ISection::kEdit, &Edit<Shape::kI, 0, 1, 2, 3, 4, 5>>>();
        Place<LSection,
              Transcribed<LSection::kLv, &ReadDimension<Shape::kL, 0>>,
              Transcribed<LSection::kLh, &ReadDimension<Shape::kL, 1>>,
              Transcribed<LSection::kTh, &ReadDimension<Shape::kL, 2>>,
              Transcribed<LSection::kTv, &ReadDimension<Shape::kL, 3>>,
              Transcribed<LSection::kEdit, &Edit<Shape::kL, 0, 1, 2, 3>>>();
        Place<Rod,
              Transcribed<Rod::kR, &ReadDimension<Shape::kRod, 0>>,
              Transcribed<Rod::kEdit, &Edit<Shape::kRod, 0>>>();
        Place<SketchSection,
              Transcribed<SketchSection::kSketch, &SketchOfSection>,
              Transcribed<SketchSection::kEdit, &EditSketchSection>,
              Transcribed<SketchSection::kOriginBoundingBoxCenterOffset, &BoundingBoxCenterOffset>>();
        Place<TSection,
              Transcribed<TSection::kW, &ReadDimension<Shape::kT, 0>>,
              Transcribed<TSection::kH, &ReadDimension<Shape::kT, 1>>,
              Transcribed<TSection::kTf, &ReadDimension<Shape::kT, 2>>,
              Transcribed<TSection::kTw, &ReadDimension<Shape::kT, 3>>,
              Transcribed<TSection::kEdit, &Edit<Shape::kT, 0, 1, 2, 3>>>();
        Place<Tube,
              Transcribed<Tube::kRo, &ReadDimension<Shape::kTube, 0>>,
              Transcribed<Tube::kRi, &ReadDimension<Shape::kTube, 1>>,
              Transcribed<Tube::kEdit, &Edit<Shape::kTube, 0, 1>>>();
        Place<AnySection,
              Transcribed<AnySection::kName, &SectionName>,
              Transcribed<AnySection::kType, &SectionType>>();
        Place<contract::IBeamSectionCollection,
              Transcribed<contract::IBeamSectionCollection::kFindNext, &SectionIterator>>();
        Place<contract::IdealizedBeamCollection,
              Transcribed<contract::IdealizedBeamCollection::kFindNext, &BeamIterator>>();
        Place<Manager,
              Transcribed<Manager::kGetSection, &GetSection>,
              Transcribed<Manager::kAddBeamSectionRod, &AddSection<Shape::kRod, 0>>,
              Transcribed<Manager::kAddBeamSectionBox, &AddSection<Shape::kBox, 0, 1, 2, 3>>,
              Transcribed<Manager::kAddBeamSectionChan, &AddSection<Shape::kChan, 0, 1, 2, 3>>,
              Transcribed<Manager::kAddBeamSectionHexa, &AddSection<Shape::kHexa, 0, 1, 2>>,
              Transcribed<Manager::kAddBeamSectionT, &AddSection<Shape::kT, 0, 1, 2, 3>>,
              Transcribed<Manager::kAddBeamSectionBar, &AddSection<Shape::kBar, 0, 1>>,
              Transcribed<Manager::kAddBeamSectionI, &AddSection<Shape::kI, 0, 1, 2, 3, 4, 5>>,
              Transcribed<Manager::kAddBeamSectionL, &AddSection<Shape::kL, 0, 1, 2, 3>>,
              Transcribed<Manager::kAddBeamSectionTube, &AddSection<Shape::kTube, 0, 1>>,
              Transcribed<Manager::kAddBeamSectionSketch, &AddSketchSection>,
              Transcribed<Manager::kAddIdealizedBeam, &AddIdealizedBeam>,
              Transcribed<Manager::kGetIdealizedBeam, &GetIdealizedBeam>>();
        // true stands for the start of the beam and false for its end. Both versions have the same
        // type, so the type check does not see them exchanged.
        Place<BeamContract,
              Transcribed<BeamContract::kMaterial, &Material>,
              Transcribed<BeamContract::kSetMaterial, &SetMaterial>,
              Transcribed<BeamContract::kSection, &SectionOfBeam>,
              Transcribed<BeamContract::kSetSection, &SetSection>,
              Transcribed<BeamContract::kCurve, &CurveOfBeam>,
              Transcribed<BeamContract::kMeshCollectorPrefix, &Prefix>,
              Transcribed<BeamContract::kSetMeshCollectorPrefix, &SetPrefix>,
              Transcribed<BeamContract::kGetOrientationByVector, &Orientation>,
              Transcribed<BeamContract::kSetOrientationByVector, &SetOrientation>,
              Transcribed<BeamContract::kOffsetStart, &Offset<true>>,
              Transcribed<BeamContract::kSetOffsetStart, &SetOffset<true>>,
              Transcribed<BeamContract::kOffsetEnd, &Offset<false>>,
              Transcribed<BeamContract::kSetOffsetEnd, &SetOffset<false>>,
              Transcribed<BeamContract::kXoffsetStart, &XOffset<true>>,
              Transcribed<BeamContract::kSetXOffsetStart, &SetXOffset<true>>,
              Transcribed<BeamContract::kXoffsetEnd, &XOffset<false>>,
              Transcribed<BeamContract::kSetXOffsetEnd, &SetXOffset<false>>>();
        // Has to come after the last Place, because assigning a table allocates the buffer whose
        // address is taken here. The object also keeps its index i.
        for (int i = 0; i < kInterfaceCount; ++i) objects[i] = InterfaceObject{tables[i].data(), i};
    }
};

// Built on first use; lookups come from any thread.
Published& ThePublished() {
    // The language lets one thread build this while others wait, so no lock is needed. It is never
    // deleted, which keeps the pointers given out by FindInterface valid until the process ends.
    static Published* published = new Published;
    return *published;
}

// Compares the full name, case included. Null and unknown names both give -1, so a caller must
// test the result before using it as an index.
int IndexOf(const char* name) {
    if (name == nullptr) return -1;
    for (int i = 0; i < kInterfaceCount; ++i) {
        if (std::strcmp(kDefinitions[i].name, name) == 0) return i;
    }
    return -1;
}

}  // namespace

// An unknown name gives null without building the tables. A known one gives the same pointer at
// every call. Nothing is counted here; that is left to CountLookup.
InterfaceObject* FindInterface(const char* name) {
    const int index = IndexOf(name);
    return index < 0 ? nullptr : &ThePublished().objects[index];
}

// 0 can mean a name that was not counted yet or one that is not an interface at all.
long InterfaceLookups(const char* name) {
    const int index = IndexOf(name);
    return index < 0 ? 0 : g_lookups[index].load();
}

// Names that are no interface are dropped without a trace, so the counts cover only the interfaces
// in kDefinitions.
void CountLookup(const char* name) {
    const int index = IndexOf(name);
    if (index >= 0) g_lookups[index].fetch_add(1);
}

}  // namespace velkor::host
