// The automation interface library, reduced: every name gives one object
// whose operations succeed and write plausible outputs.
#include <cstring>
#include <initializer_list>

#include "velkor/contract/beams.hpp"
#include "velkor/contract/host_services.hpp"
#include "velkor/contract/sections.hpp"

namespace {

using velkor::contract::BeamSectionBar;
using velkor::contract::IdealizedBeam;
using velkor::contract::IdealizedBeamManager;

// Must exceed the highest slot index given to Put, which does no range check of its own.
constexpr int kSlots = 32;

unsigned int UniqueId(void*) { return 0; }
// Default for slots 1 to 31. It leaves output arguments unwritten, so an operation whose outputs
// matter needs its own function through Put.
int Succeed(void*) { return 0; }
int ReadOneDouble(void*, void*, double* value) {
    *value = 1.5;
    return 0;
}
int ReadTwoDoubles(void*, void*, double* xy) {
    xy[0] = 1.0;
    xy[1] = 2.0;
    return 0;
}
int SetOrientation(void*, void*, const double*, int, unsigned char, unsigned char) { return 0; }
char g_section;
// Each added rod yields the same handle, the address of g_section.
int AddRod(void*, unsigned int, TEXT_s*, double, void** section) {
    *section = &g_section;
    return 0;
}

// What Find hands out: the first word of the object leads to its function table.
struct Object {
    void* const* table;
};

struct Published {
    void* table[kSlots];
    // Points into the same Published, so a copy would still use the original's table; pass these
    // by reference or pointer.
    Object object{table};
};

// The operation in slot S, which must have the type its contract declares.
template <auto S>
void Put(Published& p, typename decltype(S)::Function* function) {
    // The parameter type has already checked the signature; the cast then erases it to fit the
    // untyped table.
    p.table[S.index] = reinterpret_cast<void*>(function);
}

void FillDefault(Published& p) {
    p.table[0] = reinterpret_cast<void*>(&UniqueId);
    for (int k = 1; k < kSlots; ++k) p.table[k] = reinterpret_cast<void*>(&Succeed);
}

Published g_bar;
Published g_beam;
Published g_manager;
Published g_other;

// Runs during static initialization, before which the tables hold nulls. FillDefault must come
// first because it overwrites all 32 slots, including those set by Put.
[[maybe_unused]] const bool g_filled = [] {
    for (Published* p : {&g_bar, &g_beam, &g_manager, &g_other}) FillDefault(*p);
    Put<BeamSectionBar::kW>(g_bar, &ReadOneDouble);
    Put<BeamSectionBar::kH>(g_bar, &ReadOneDouble);
    Put<IdealizedBeam::kSetOrientationByVector>(g_beam, &SetOrientation);
    Put<IdealizedBeam::kOffsetStart>(g_beam, &ReadTwoDoubles);
    Put<IdealizedBeam::kXoffsetStart>(g_beam, &ReadOneDouble);
    Put<IdealizedBeamManager::kAddBeamSectionRod>(g_manager, &AddRod);
    return true;
}();

// Compares text, not pointers, since equal names may be separate literals. An unknown name gets
// g_other, so the result is never null.
void* Find(const char* name) {
    if (std::strcmp(name, BeamSectionBar::kInterface.name) == 0) return &g_bar.object;
    if (std::strcmp(name, IdealizedBeam::kInterface.name) == 0) return &g_beam.object;
    if (std::strcmp(name, IdealizedBeamManager::kInterface.name) == 0) return &g_manager.object;
    return &g_other.object;
}

}  // namespace

// In the POSIX fault guard, 1 means the fault or exception is taken: the method is abandoned and
// returns its zero value.
extern "C" int ORV_wnt_jni_exception(int, void*) { return 1; }

namespace ORV {

void* ClassInitializer::GetJournalledInterface(const char* name) { return Find(name); }
void* ClassInitializer::GetUnjournalledInterface(const char* name) { return Find(name); }
int ClassInitializer::CheckUniqueID(unsigned int, unsigned int, const char*) { return 0; }

}  // namespace ORV
