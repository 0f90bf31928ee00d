// The fake interface objects, with the slot tables of the host's fifteen
// interfaces. Each slot records its arguments, takes its status from the
// script, and writes its outputs from the script.
#include <cstdint>
#include <cstring>
#include <utility>

#include "tests/native/recording/recording.hpp"

namespace rec {
namespace {

struct FakeInterface {
    void* const* table;  // first member, as the library reads it
    const char* short_name;
    const char* name;
    unsigned int id;
};

class Cursor {
public:
    explicit Cursor(const std::vector<Output>& outputs) : outputs_(outputs) {}

    template <class T>
    T Next(T fallback) {
        if (next_ >= outputs_.size()) return fallback;
        const Output& output = outputs_[next_++];
        if (const T* value = std::get_if<T>(&output)) return *value;
        return fallback;
    }

private:
    const std::vector<Output>& outputs_;
    std::size_t next_ = 0;
};

// Parameter kinds of the slots, after the interface object.
struct In {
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
    static std::string Show(const void* a) { return a ? "out" : "null"; }
};
template <int N>
struct RunOut : Out {
    using Arg = double*;
    static void Write(Arg a, Cursor& c) {
        for (int i = 0; i < N; ++i) a[i] = c.Next(0.0);
    }
};
struct TagOut : Out {
    using Arg = std::uint32_t*;
    static void Write(Arg a, Cursor& c) { *a = c.Next(std::uint32_t{0}); }
};
struct OmOut : Out {
    using Arg = void**;
    static void Write(Arg a, Cursor& c) { *a = c.Next<void*>(Om("om(result)")); }
};
struct TextOut : Out {
    using Arg = TEXT_s**;
    static void Write(Arg a, Cursor& c) { *a = NewText(c.Next(std::string("host text"))); }
};
struct IntOut : Out {
    using Arg = std::int32_t*;
    static void Write(Arg a, Cursor& c) { *a = c.Next(std::int32_t{0}); }
};
struct FlagOut : Out {
    using Arg = unsigned char*;
    static void Write(Arg a, Cursor& c) { *a = c.Next<unsigned char>(0); }
};

template <int N>
std::string SlotName(const FakeInterface* self) {
    return std::string(self->short_name) + "[" + std::to_string(N) + "]";
}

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
    const SlotScript script = Slot(self->short_name, N);
    int status = action.failure == Failure::Status ? action.code : script.status;
    if (status == 0 || script.write_on_failure) {
        Cursor cursor(script.outputs);
        (K::Write(args, cursor), ...);
    }
    return status;
}

unsigned int ReportUniqueId(void* object) {
    auto* self = static_cast<FakeInterface*>(object);
    const Action action = Record(SlotName<0>(self), SlotName<0>(self), nullptr);
    Apply(action, nullptr);
    if (action.failure == Failure::Status) return static_cast<unsigned int>(action.code);
    unsigned int id = self->id;
    ReportedId(self->short_name, id);
    return id;
}

template <int I>
int IteratorStep(unsigned int, unsigned int*, void*) {
    Record("iterator step", "iterator step", nullptr);
    return 0;
}

template <int I>
Velkor::ORVJni::IteratorFunction IteratorOf(void* object) {
    auto* self = static_cast<FakeInterface*>(object);
    const Action action = Record(SlotName<1>(self), SlotName<1>(self) + "()", nullptr);
    Apply(action, nullptr);
    return &IteratorStep<I>;
}

template <std::size_t, class T>
using Same = T;

template <int N, std::size_t... I>
constexpr auto EditOf(std::index_sequence<I...>) {
    return &SlotFn<N, OmIn, Same<I, DoubleIn>...>;
}
template <int N, std::size_t... I>
constexpr auto AddOf(std::index_sequence<I...>) {
    return &SlotFn<N, TagIn, TextIn, Same<I, DoubleIn>..., OmOut>;
}

template <int N>
constexpr auto Getter = &SlotFn<N, OmIn, RunOut<1>>;
template <int N, int Arity>
constexpr auto Edit = EditOf<N>(std::make_index_sequence<Arity>{});
template <int N, int Arity>
constexpr auto Add = AddOf<N>(std::make_index_sequence<Arity>{});

// Made once per interface and never freed, as the host's tables are.
template <class... F>
void* const* Table(F... slots) {
    return new void* const[sizeof...(F) + 1]{reinterpret_cast<void*>(&ReportUniqueId),
                                             reinterpret_cast<void*>(slots)...};
}

// A parametric shape: n dimension reads in slots 1..n, then edit with n doubles.
template <int... I>
void* const* ParametricOf(std::integer_sequence<int, I...>) {
    constexpr int n = sizeof...(I);
    return Table(Getter<I + 1>..., Edit<n + 1, n>);
}
template <int N>
void* const* Parametric() {
    return ParametricOf(std::make_integer_sequence<int, N>{});
}

#define REC_NAME(short_name) short_name, "Velkor.CADCAEPrep." short_name

std::vector<FakeInterface>& Interfaces() {
    static auto* interfaces = new std::vector<FakeInterface>{
        {Parametric<2>(), REC_NAME("BeamSectionBar"), 0xEDC33D02},
        {Parametric<4>(), REC_NAME("BeamSectionBox"), 0x82446976},
        {Parametric<4>(), REC_NAME("BeamSectionChan"), 0xEA686A7D},
        {Parametric<3>(), REC_NAME("BeamSectionHexa"), 0x168854CD},
        {Parametric<6>(), REC_NAME("BeamSectionI"), 0xA4558EE0},
        {Parametric<4>(), REC_NAME("BeamSectionL"), 0x4AF46441},
        {Parametric<1>(), REC_NAME("BeamSectionRod"), 0xAAE92819},
        {Table(&SlotFn<1, OmIn, TagOut>, &SlotFn<2, OmIn, TagIn>, &SlotFn<3, OmIn, RunOut<2>>),
         REC_NAME("BeamSectionSketch"), 0x2BC55185},
        {Parametric<2>(), REC_NAME("BeamSectionTube"), 0x9BF83FCB},
        {Parametric<4>(), REC_NAME("BeamSectionT"), 0x84E06399},
        {Table(&IteratorOf<0>), REC_NAME("IBeamSectionCollection"), 0x5F29089F},
        {Table(&SlotFn<1, OmIn, TextOut>, &SlotFn<2, OmIn, IntOut>), REC_NAME("IBeamSection"), 0x3AC8344A},
        {Table(&IteratorOf<1>), REC_NAME("IdealizedBeamCollection"), 0x6A25090C},
        {Table(&SlotFn<1, TagIn, TextIn, OmOut>, Add<2, 1>, Add<3, 4>, Add<4, 4>, Add<5, 3>, Add<6, 4>, Add<7, 2>,
               Add<8, 6>, Add<9, 4>, Add<10, 2>, &SlotFn<11, TagIn, TextIn, TagIn, OmOut>,
               &SlotFn<12, TagIn, TagIn, OmOut>, &SlotFn<13, TagIn, TagIn, OmOut>),
         REC_NAME("IdealizedBeamManager"), 0xA04394FB},
        {Table(&SlotFn<1, OmIn, TagOut>, &SlotFn<2, OmIn, TagIn>, &SlotFn<3, OmIn, OmOut>, &SlotFn<4, OmIn, OmIn>,
               &SlotFn<5, OmIn, TagOut>, &SlotFn<6, OmIn, TextOut>, &SlotFn<7, OmIn, TextIn>,
               &SlotFn<8, OmIn, RunOut<3>, IntOut, FlagOut, FlagOut>,
               &SlotFn<9, OmIn, RunIn<3>, IntIn, FlagIn, FlagIn>, &SlotFn<10, OmIn, RunOut<2>>,
               &SlotFn<11, OmIn, RunIn<2>>, &SlotFn<12, OmIn, RunOut<2>>, &SlotFn<13, OmIn, RunIn<2>>,
               Getter<14>, &SlotFn<15, OmIn, DoubleIn>, Getter<16>, &SlotFn<17, OmIn, DoubleIn>),
         REC_NAME("IdealizedBeam"), 0x661EC5A3},
    };
    return *interfaces;
}

}  // namespace

void RegisterStaticNames(std::map<const void*, std::string>& names) {
    names[reinterpret_cast<const void*>(&IteratorStep<0>)] = "iterator(IBeamSectionCollection)";
    names[reinterpret_cast<const void*>(&IteratorStep<1>)] = "iterator(IdealizedBeamCollection)";
}

void* LookUp(const std::string& name) {
    for (FakeInterface& fake : Interfaces())
        if (name == fake.name) return &fake;
    return nullptr;
}

unsigned int ExpectedId(const std::string& iface) {
    for (const FakeInterface& fake : Interfaces())
        if (iface == fake.short_name) return fake.id;
    return 0;
}

}  // namespace rec
