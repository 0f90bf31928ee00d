// Slot tables follow the library's interface definitions exactly; a slot
// function's parameters are (interface object, self handle, inputs, outputs).
#include "host/interfaces.hpp"

#include <array>
#include <atomic>
#include <charconv>
#include <cstring>
#include <string>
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

enum Index : int {
    // The ten section shapes first, in the order of Shape.
    kIBeamSection = kShapeCount,
    kIBeamSectionCollection,
    kIdealizedBeamManager,
    kIdealizedBeam,
    kIdealizedBeamCollection,
    kInterfaceCount,
};

struct Definition {
    const char* name;
    unsigned unique_id;
};

constexpr Definition kDefinitions[kInterfaceCount] = {
    {"Velkor.CADCAEPrep.BeamSectionBar", 0xEDC33D02},
    {"Velkor.CADCAEPrep.BeamSectionBox", 0x82446976},
    {"Velkor.CADCAEPrep.BeamSectionChan", 0xEA686A7D},
    {"Velkor.CADCAEPrep.BeamSectionHexa", 0x168854CD},
    {"Velkor.CADCAEPrep.BeamSectionI", 0xA4558EE0},
    {"Velkor.CADCAEPrep.BeamSectionL", 0x4AF46441},
    {"Velkor.CADCAEPrep.BeamSectionRod", 0xAAE92819},
    {"Velkor.CADCAEPrep.BeamSectionSketch", 0x2BC55185},
    {"Velkor.CADCAEPrep.BeamSectionT", 0x84E06399},
    {"Velkor.CADCAEPrep.BeamSectionTube", 0x9BF83FCB},
    {"Velkor.CADCAEPrep.IBeamSection", 0x3AC8344A},
    {"Velkor.CADCAEPrep.IBeamSectionCollection", 0x5F29089F},
    {"Velkor.CADCAEPrep.IdealizedBeamManager", 0xA04394FB},
    {"Velkor.CADCAEPrep.IdealizedBeam", 0x661EC5A3},
    {"Velkor.CADCAEPrep.IdealizedBeamCollection", 0x6A25090C},
};

std::atomic<long> g_lookups[kInterfaceCount];

constexpr const char* NameOf(int index) { return kDefinitions[index].name; }

// ---- operation log arguments

std::string Arg(double value) {
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    (void)error;
    return std::string(text, end);
}
std::string Arg(int value) { return std::to_string(value); }
std::string Arg(unsigned tag) { return std::to_string(tag); }
std::string Arg(unsigned char flag) { return std::to_string(static_cast<int>(flag)); }
std::string Arg(const TEXT_s* text) { return Quoted(text); }
std::string Arg(const void* om) {
    if (MainThread::IsCurrent()) return TheModel().Describe(om);
    return om == nullptr ? "null" : "(handle)";
}
template <std::size_t N>
std::string Arg(const std::array<double, N>& values) {
    std::string out = "(";
    for (std::size_t i = 0; i < N; ++i) out += (i ? ", " : "") + Arg(values[i]);
    return out + ")";
}

template <class... T>
std::string Args(const T&... values) {
    std::string out;
    ((out += (out.empty() ? "" : ", ") + Arg(values)), ...);
    return out;
}

// An operation's name, or what gives it when it is costly to find (a
// dimension's name): only the log, a refusal and injection need it.
inline const char* OperationName(const char* name) { return name; }
template <class Name>
const char* OperationName(Name name) {
    return name();
}

template <class Name, class Describe>
VELKOR_NO_INLINE void LogOperation(int index, Name name, Describe describe) {
    Log(NameOf(index), OperationName(name), describe());
}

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
    if (LogEnabled()) [[unlikely]] LogOperation(index, name, describe);
    if (!MainThread::IsCurrent()) [[unlikely]] return RefuseOffMainThread(index, OperationName(name));
    CountOnMainThread(counters().host_operations);
    SetRunningOperation(Running(NameOf(index), name));
    int s = 0;
    if (Armed()) [[unlikely]] s = Injected(NameOf(index), OperationName(name));
    if (s == 0) s = body();
    SetRunningOperation({});
    return s;
}

template <class F>
void* Slot(F* function) {
    return reinterpret_cast<void*>(function);
}

template <int I>
unsigned UniqueId(void*) {
    const Definition& d = kDefinitions[I];
    return WrongUniqueId(d.name) ? ~d.unique_id : d.unique_id;
}

template <std::size_t>
using Dbl = double;

// ---- parametric sections (and the bar)

template <Shape S, int D>
int ReadDimension(void*, void* om, double* out) {
    return Operation(static_cast<int>(S), [] { return InfoOf(S).dims[D]; }, [=] { return Args(om); }, [=] {
        Section* section = nullptr;
        if (int s = TheModel().SectionOf(om, S, &section)) return s;
        *out = section->dims[D];
        return 0;
    });
}

template <Shape S, std::size_t... I>
int Edit(void*, void* om, Dbl<I>... values) {
    const std::array<double, sizeof...(I)> dims{values...};
    return Operation(static_cast<int>(S), "edit", [=] { return Args(om, values...); }, [=] {
        Section* section = nullptr;
        if (int s = TheModel().SectionOf(om, S, &section)) return s;
        return TheModel().EditSection(*section, dims);
    });
}

template <Shape S, std::size_t... I>
std::vector<void*> ShapeTable(std::index_sequence<I...>) {
    return {Slot(&UniqueId<static_cast<int>(S)>), Slot(&ReadDimension<S, static_cast<int>(I)>)...,
            Slot(&Edit<S, I...>)};
}

// ---- sketch section

int SketchOfSection(void*, void* om, unsigned* out) {
    return Operation(static_cast<int>(Shape::kSketch), "sketch", [=] { return Args(om); }, [=] {
        Section* section = nullptr;
        if (int s = TheModel().SectionOf(om, Shape::kSketch, &section)) return s;
        *out = section->sketch;
        return 0;
    });
}

int EditSketchSection(void*, void* om, unsigned sketch) {
    return Operation(static_cast<int>(Shape::kSketch), "edit", [=] { return Args(om, sketch); }, [=] {
        Section* section = nullptr;
        if (int s = TheModel().SectionOf(om, Shape::kSketch, &section)) return s;
        return TheModel().EditSketchSection(*section, sketch);
    });
}

int BoundingBoxCenterOffset(void*, void* om, double* out) {
    return Operation(static_cast<int>(Shape::kSketch), "originBoundingBoxCenterOffset", [=] { return Args(om); },
                     [=] {
                         Section* section = nullptr;
                         if (int s = TheModel().SectionOf(om, Shape::kSketch, &section)) return s;
                         const auto center = TheModel().BoundingBoxCenter(*section);
                         out[0] = center[0];
                         out[1] = center[1];
                         return 0;
                     });
}

// ---- any section

int SectionName(void*, void* om, TEXT_s** out) {
    return Operation(kIBeamSection, "name", [=] { return Args(om); }, [=] {
        Section* section = nullptr;
        if (int s = TheModel().AnySectionOf(om, &section)) return s;
        *out = NewText(section->name);
        return 0;
    });
}

int SectionType(void*, void* om, int* out) {
    return Operation(kIBeamSection, "type", [=] { return Args(om); }, [=] {
        Section* section = nullptr;
        if (int s = TheModel().AnySectionOf(om, &section)) return s;
        *out = static_cast<int>(section->shape);
        return 0;
    });
}

// ---- collections: slot 1 hands out the step function, which runs a step on
// the host main thread. A step writes the item at `position` (null past the
// end) and the position of the one after it.

int StepSections(unsigned position, unsigned* next, void* item) {
    return Operation(kIBeamSectionCollection, "step", [=] { return Args(position); }, [=] {
        const auto& all = TheModel().Sections();
        *static_cast<void**>(item) = position < all.size() ? HandleOf(all[position]) : nullptr;
        *next = position < all.size() ? position + 1 : position;
        return 0;
    });
}

int StepBeams(unsigned position, unsigned* next, void* item) {
    return Operation(kIdealizedBeamCollection, "step", [=] { return Args(position); }, [=] {
        const auto& all = TheModel().Beams();
        *static_cast<void**>(item) = position < all.size() ? HandleOf(all[position]) : nullptr;
        *next = position < all.size() ? position + 1 : position;
        return 0;
    });
}

Velkor::ORVJni::IteratorFunction SectionIterator(void*) { return &StepSections; }
Velkor::ORVJni::IteratorFunction BeamIterator(void*) { return &StepBeams; }

// ---- manager

template <Shape S>
constexpr const char* AddName() {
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

int GetSection(void*, unsigned manager, TEXT_s* name, void** out) {
    return Operation(kIdealizedBeamManager, "getSection", [=] { return Args(manager, name); }, [=] {
        if (int s = TheModel().CheckManager(manager)) return s;
        Section* section = nullptr;
        if (int s = TheModel().FindSection(name, &section)) return s;
        *out = HandleOf(section);
        return 0;
    });
}

template <Shape S, std::size_t... I>
int AddSection(void*, unsigned manager, TEXT_s* name, Dbl<I>... values, void** out) {
    const std::array<double, sizeof...(I)> dims{values...};
    return Operation(kIdealizedBeamManager, AddName<S>(), [=] { return Args(manager, name, values...); }, [=] {
        if (int s = TheModel().CheckManager(manager)) return s;
        Section* section = nullptr;
        if (int s = TheModel().AddSection(S, name, dims, 0, &section)) return s;
        *out = HandleOf(section);
        return 0;
    });
}

template <Shape S, std::size_t... I>
void* AddSlot(std::index_sequence<I...>) {
    return Slot(&AddSection<S, I...>);
}

int AddSketchSection(void*, unsigned manager, TEXT_s* name, unsigned sketch, void** out) {
    return Operation(kIdealizedBeamManager, "addBeamSectionSketch", [=] { return Args(manager, name, sketch); },
                     [=] {
                         if (int s = TheModel().CheckManager(manager)) return s;
                         Section* section = nullptr;
                         if (int s = TheModel().AddSection(Shape::kSketch, name, {}, sketch, &section)) return s;
                         *out = HandleOf(section);
                         return 0;
                     });
}

int AddIdealizedBeam(void*, unsigned manager, unsigned curve, void** out) {
    return Operation(kIdealizedBeamManager, "addIdealizedBeam", [=] { return Args(manager, curve); }, [=] {
        if (int s = TheModel().CheckManager(manager)) return s;
        Beam* beam = nullptr;
        if (int s = TheModel().AddBeam(curve, &beam)) return s;
        *out = HandleOf(beam);
        return 0;
    });
}

int GetIdealizedBeam(void*, unsigned manager, unsigned curve, void** out) {
    return Operation(kIdealizedBeamManager, "getIdealizedBeam", [=] { return Args(manager, curve); }, [=] {
        if (int s = TheModel().CheckManager(manager)) return s;
        Beam* beam = nullptr;
        if (int s = TheModel().FindBeam(curve, &beam)) return s;
        *out = HandleOf(beam);
        return 0;
    });
}

// ---- idealized beam

template <class Describe, class Body>
int BeamOperation(const char* operation, void* om, Describe&& describe, Body&& body) {
    return Operation(kIdealizedBeam, operation, describe, [=] {
        Beam* beam = nullptr;
        if (int s = TheModel().BeamOf(om, &beam)) return s;
        return body(*beam);
    });
}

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
int Orientation(void*, void* om, double* vector, int* axis, unsigned char* flipy, unsigned char* flipz) {
    return BeamOperation("getOrientationByVector", om, [=] { return Args(om); }, [=](Beam& b) {
        for (int i = 0; i < 3; ++i) vector[i] = b.orientation.vector[i];
        *axis = b.orientation.axis;
        *flipy = b.orientation.flipy;
        *flipz = b.orientation.flipz;
        return 0;
    });
}
int SetOrientation(void*, void* om, const double* v, int axis, unsigned char flipy, unsigned char flipz) {
    return BeamOperation("setOrientationByVector", om,
                         [=] { return Args(om, std::array<double, 3>{v[0], v[1], v[2]}, axis, flipy, flipz); },
                         [=](Beam& b) { return TheModel().SetOrientation(b, v, axis, flipy, flipz); });
}

template <bool kStart>
int Offset(void*, void* om, double* out) {
    return BeamOperation(kStart ? "offsetStart" : "offsetEnd", om, [=] { return Args(om); }, [=](Beam& b) {
        const auto& offset = kStart ? b.offset_start : b.offset_end;
        out[0] = offset[0];
        out[1] = offset[1];
        return 0;
    });
}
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
                             return TheModel().SetXOffset(b, kStart ? b.xoffset_start : b.xoffset_end, value);
                         });
}

// ---- the library's contract
// The tables here are the host's own reading of its interfaces; the compiler
// holds each function to the type that the library's contract declares for
// its slot, and each interface to all of its slots, once each.

template <auto S, auto F>
struct Transcribed {
    static constexpr int index = S.index;
    static constexpr bool typed = std::is_same_v<decltype(F), typename decltype(S)::Function*>;
};

template <class Contract, class... T>
constexpr bool Transcribes() {
    static_assert((T::typed && ...), "a function has another type than its slot in the contract");
    static_assert(sizeof...(T) == Contract::kSlots, "the contract has a slot this file does not transcribe");
    constexpr int indices[] = {T::index...};
    for (int k = 1; k <= Contract::kSlots; ++k) {
        int found = 0;
        for (int index : indices) found += index == k;
        if (found != 1) return false;
    }
    return true;
}

namespace contract = velkor::contract;

static_assert(Transcribes<contract::BeamSectionBar,
                          Transcribed<contract::BeamSectionBar::kW, &ReadDimension<Shape::kBar, 0>>,
                          Transcribed<contract::BeamSectionBar::kH, &ReadDimension<Shape::kBar, 1>>,
                          Transcribed<contract::BeamSectionBar::kEdit, &Edit<Shape::kBar, 0, 1>>>());
static_assert(Transcribes<contract::BeamSectionBox,
                          Transcribed<contract::BeamSectionBox::kW, &ReadDimension<Shape::kBox, 0>>,
                          Transcribed<contract::BeamSectionBox::kH, &ReadDimension<Shape::kBox, 1>>,
                          Transcribed<contract::BeamSectionBox::kTtb, &ReadDimension<Shape::kBox, 2>>,
                          Transcribed<contract::BeamSectionBox::kTss, &ReadDimension<Shape::kBox, 3>>,
                          Transcribed<contract::BeamSectionBox::kEdit, &Edit<Shape::kBox, 0, 1, 2, 3>>>());
static_assert(Transcribes<contract::BeamSectionChan,
                          Transcribed<contract::BeamSectionChan::kW, &ReadDimension<Shape::kChan, 0>>,
                          Transcribed<contract::BeamSectionChan::kH, &ReadDimension<Shape::kChan, 1>>,
                          Transcribed<contract::BeamSectionChan::kTw, &ReadDimension<Shape::kChan, 2>>,
                          Transcribed<contract::BeamSectionChan::kTf, &ReadDimension<Shape::kChan, 3>>,
                          Transcribed<contract::BeamSectionChan::kEdit, &Edit<Shape::kChan, 0, 1, 2, 3>>>());
static_assert(Transcribes<contract::BeamSectionHexa,
                          Transcribed<contract::BeamSectionHexa::kWs, &ReadDimension<Shape::kHexa, 0>>,
                          Transcribed<contract::BeamSectionHexa::kW, &ReadDimension<Shape::kHexa, 1>>,
                          Transcribed<contract::BeamSectionHexa::kH, &ReadDimension<Shape::kHexa, 2>>,
                          Transcribed<contract::BeamSectionHexa::kEdit, &Edit<Shape::kHexa, 0, 1, 2>>>());
static_assert(Transcribes<contract::BeamSectionI,
                          Transcribed<contract::BeamSectionI::kH, &ReadDimension<Shape::kI, 0>>,
                          Transcribed<contract::BeamSectionI::kWbf, &ReadDimension<Shape::kI, 1>>,
                          Transcribed<contract::BeamSectionI::kWtf, &ReadDimension<Shape::kI, 2>>,
                          Transcribed<contract::BeamSectionI::kTw, &ReadDimension<Shape::kI, 3>>,
                          Transcribed<contract::BeamSectionI::kTbf, &ReadDimension<Shape::kI, 4>>,
                          Transcribed<contract::BeamSectionI::kTtf, &ReadDimension<Shape::kI, 5>>,
                          Transcribed<contract::BeamSectionI::kEdit, &Edit<Shape::kI, 0, 1, 2, 3, 4, 5>>>());
static_assert(Transcribes<contract::BeamSectionL,
                          Transcribed<contract::BeamSectionL::kLv, &ReadDimension<Shape::kL, 0>>,
                          Transcribed<contract::BeamSectionL::kLh, &ReadDimension<Shape::kL, 1>>,
                          Transcribed<contract::BeamSectionL::kTh, &ReadDimension<Shape::kL, 2>>,
                          Transcribed<contract::BeamSectionL::kTv, &ReadDimension<Shape::kL, 3>>,
                          Transcribed<contract::BeamSectionL::kEdit, &Edit<Shape::kL, 0, 1, 2, 3>>>());
static_assert(Transcribes<contract::BeamSectionRod,
                          Transcribed<contract::BeamSectionRod::kR, &ReadDimension<Shape::kRod, 0>>,
                          Transcribed<contract::BeamSectionRod::kEdit, &Edit<Shape::kRod, 0>>>());
static_assert(Transcribes<contract::BeamSectionT,
                          Transcribed<contract::BeamSectionT::kW, &ReadDimension<Shape::kT, 0>>,
                          Transcribed<contract::BeamSectionT::kH, &ReadDimension<Shape::kT, 1>>,
                          Transcribed<contract::BeamSectionT::kTf, &ReadDimension<Shape::kT, 2>>,
                          Transcribed<contract::BeamSectionT::kTw, &ReadDimension<Shape::kT, 3>>,
                          Transcribed<contract::BeamSectionT::kEdit, &Edit<Shape::kT, 0, 1, 2, 3>>>());
static_assert(Transcribes<contract::BeamSectionTube,
                          Transcribed<contract::BeamSectionTube::kRo, &ReadDimension<Shape::kTube, 0>>,
                          Transcribed<contract::BeamSectionTube::kRi, &ReadDimension<Shape::kTube, 1>>,
                          Transcribed<contract::BeamSectionTube::kEdit, &Edit<Shape::kTube, 0, 1>>>());
static_assert(Transcribes<contract::BeamSectionSketch,
                          Transcribed<contract::BeamSectionSketch::kSketch, &SketchOfSection>,
                          Transcribed<contract::BeamSectionSketch::kEdit, &EditSketchSection>,
                          Transcribed<contract::BeamSectionSketch::kOriginBoundingBoxCenterOffset,
                                      &BoundingBoxCenterOffset>>());
static_assert(Transcribes<contract::IBeamSection, Transcribed<contract::IBeamSection::kName, &SectionName>,
                          Transcribed<contract::IBeamSection::kType, &SectionType>>());
static_assert(Transcribes<contract::IBeamSectionCollection,
                          Transcribed<contract::IBeamSectionCollection::kFindNext, &SectionIterator>>());
static_assert(Transcribes<contract::IdealizedBeamCollection,
                          Transcribed<contract::IdealizedBeamCollection::kFindNext, &BeamIterator>>());
static_assert(Transcribes<contract::IdealizedBeamManager,
                          Transcribed<contract::IdealizedBeamManager::kGetSection, &GetSection>,
                          Transcribed<contract::IdealizedBeamManager::kAddBeamSectionRod, &AddSection<Shape::kRod, 0>>,
                          Transcribed<contract::IdealizedBeamManager::kAddBeamSectionBox,
                                      &AddSection<Shape::kBox, 0, 1, 2, 3>>,
                          Transcribed<contract::IdealizedBeamManager::kAddBeamSectionChan,
                                      &AddSection<Shape::kChan, 0, 1, 2, 3>>,
                          Transcribed<contract::IdealizedBeamManager::kAddBeamSectionHexa,
                                      &AddSection<Shape::kHexa, 0, 1, 2>>,
                          Transcribed<contract::IdealizedBeamManager::kAddBeamSectionT,
                                      &AddSection<Shape::kT, 0, 1, 2, 3>>,
                          Transcribed<contract::IdealizedBeamManager::kAddBeamSectionBar,
                                      &AddSection<Shape::kBar, 0, 1>>,
                          Transcribed<contract::IdealizedBeamManager::kAddBeamSectionI,
                                      &AddSection<Shape::kI, 0, 1, 2, 3, 4, 5>>,
                          Transcribed<contract::IdealizedBeamManager::kAddBeamSectionL,
                                      &AddSection<Shape::kL, 0, 1, 2, 3>>,
                          Transcribed<contract::IdealizedBeamManager::kAddBeamSectionTube,
                                      &AddSection<Shape::kTube, 0, 1>>,
                          Transcribed<contract::IdealizedBeamManager::kAddBeamSectionSketch, &AddSketchSection>,
                          Transcribed<contract::IdealizedBeamManager::kAddIdealizedBeam, &AddIdealizedBeam>,
                          Transcribed<contract::IdealizedBeamManager::kGetIdealizedBeam, &GetIdealizedBeam>>());
static_assert(Transcribes<contract::IdealizedBeam,
                          Transcribed<contract::IdealizedBeam::kMaterial, &Material>,
                          Transcribed<contract::IdealizedBeam::kSetMaterial, &SetMaterial>,
                          Transcribed<contract::IdealizedBeam::kSection, &SectionOfBeam>,
                          Transcribed<contract::IdealizedBeam::kSetSection, &SetSection>,
                          Transcribed<contract::IdealizedBeam::kCurve, &CurveOfBeam>,
                          Transcribed<contract::IdealizedBeam::kMeshCollectorPrefix, &Prefix>,
                          Transcribed<contract::IdealizedBeam::kSetMeshCollectorPrefix, &SetPrefix>,
                          Transcribed<contract::IdealizedBeam::kGetOrientationByVector, &Orientation>,
                          Transcribed<contract::IdealizedBeam::kSetOrientationByVector, &SetOrientation>,
                          Transcribed<contract::IdealizedBeam::kOffsetStart, &Offset<true>>,
                          Transcribed<contract::IdealizedBeam::kSetOffsetStart, &SetOffset<true>>,
                          Transcribed<contract::IdealizedBeam::kOffsetEnd, &Offset<false>>,
                          Transcribed<contract::IdealizedBeam::kSetOffsetEnd, &SetOffset<false>>,
                          Transcribed<contract::IdealizedBeam::kXoffsetStart, &XOffset<true>>,
                          Transcribed<contract::IdealizedBeam::kSetXOffsetStart, &SetXOffset<true>>,
                          Transcribed<contract::IdealizedBeam::kXoffsetEnd, &XOffset<false>>,
                          Transcribed<contract::IdealizedBeam::kSetXOffsetEnd, &SetXOffset<false>>>());

// ---- the published objects

template <Shape S, std::size_t N>
std::vector<void*> Parametric() {
    return ShapeTable<S>(std::make_index_sequence<N>{});
}

template <Shape S, std::size_t N>
void* Add() {
    return AddSlot<S>(std::make_index_sequence<N>{});
}

struct Published {
    std::array<std::vector<void*>, kInterfaceCount> tables;
    std::array<InterfaceObject, kInterfaceCount> objects;

    Published() {
        tables[static_cast<int>(Shape::kBar)] = Parametric<Shape::kBar, 2>();
        tables[static_cast<int>(Shape::kBox)] = Parametric<Shape::kBox, 4>();
        tables[static_cast<int>(Shape::kChan)] = Parametric<Shape::kChan, 4>();
        tables[static_cast<int>(Shape::kHexa)] = Parametric<Shape::kHexa, 3>();
        tables[static_cast<int>(Shape::kI)] = Parametric<Shape::kI, 6>();
        tables[static_cast<int>(Shape::kL)] = Parametric<Shape::kL, 4>();
        tables[static_cast<int>(Shape::kRod)] = Parametric<Shape::kRod, 1>();
        tables[static_cast<int>(Shape::kT)] = Parametric<Shape::kT, 4>();
        tables[static_cast<int>(Shape::kTube)] = Parametric<Shape::kTube, 2>();
        tables[static_cast<int>(Shape::kSketch)] = {Slot(&UniqueId<static_cast<int>(Shape::kSketch)>),
                                                    Slot(&SketchOfSection), Slot(&EditSketchSection),
                                                    Slot(&BoundingBoxCenterOffset)};
        tables[kIBeamSection] = {Slot(&UniqueId<kIBeamSection>), Slot(&SectionName), Slot(&SectionType)};
        tables[kIBeamSectionCollection] = {Slot(&UniqueId<kIBeamSectionCollection>), Slot(&SectionIterator)};
        tables[kIdealizedBeamCollection] = {Slot(&UniqueId<kIdealizedBeamCollection>), Slot(&BeamIterator)};
        tables[kIdealizedBeamManager] = {
            Slot(&UniqueId<kIdealizedBeamManager>),
            Slot(&GetSection),
            Add<Shape::kRod, 1>(),
            Add<Shape::kBox, 4>(),
            Add<Shape::kChan, 4>(),
            Add<Shape::kHexa, 3>(),
            Add<Shape::kT, 4>(),
            Add<Shape::kBar, 2>(),
            Add<Shape::kI, 6>(),
            Add<Shape::kL, 4>(),
            Add<Shape::kTube, 2>(),
            Slot(&AddSketchSection),
            Slot(&AddIdealizedBeam),
            Slot(&GetIdealizedBeam),
        };
        tables[kIdealizedBeam] = {
            Slot(&UniqueId<kIdealizedBeam>),
            Slot(&Material),
            Slot(&SetMaterial),
            Slot(&SectionOfBeam),
            Slot(&SetSection),
            Slot(&CurveOfBeam),
            Slot(&Prefix),
            Slot(&SetPrefix),
            Slot(&Orientation),
            Slot(&SetOrientation),
            Slot(&Offset<true>),
            Slot(&SetOffset<true>),
            Slot(&Offset<false>),
            Slot(&SetOffset<false>),
            Slot(&XOffset<true>),
            Slot(&SetXOffset<true>),
            Slot(&XOffset<false>),
            Slot(&SetXOffset<false>),
        };
        for (int i = 0; i < kInterfaceCount; ++i) objects[i] = InterfaceObject{tables[i].data(), i};
    }
};

// Built on first use; lookups come from any thread.
Published& ThePublished() {
    static Published* published = new Published;
    return *published;
}

int IndexOf(const char* name) {
    if (name == nullptr) return -1;
    for (int i = 0; i < kInterfaceCount; ++i) {
        if (std::strcmp(kDefinitions[i].name, name) == 0) return i;
    }
    return -1;
}

}  // namespace

InterfaceObject* FindInterface(const char* name) {
    const int index = IndexOf(name);
    return index < 0 ? nullptr : &ThePublished().objects[index];
}

long InterfaceLookups(const char* name) {
    const int index = IndexOf(name);
    return index < 0 ? 0 : g_lookups[index].load();
}

void CountLookup(const char* name) {
    const int index = IndexOf(name);
    if (index >= 0) g_lookups[index].fetch_add(1);
}

}  // namespace velkor::host
