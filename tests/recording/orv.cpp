// The recording automation interface library: interface lookups by name,
// the unique-ID check and the fault filter.
#include <cstdio>

#include "recording/recording.hpp"

namespace ORV {
namespace {

std::string Hex(unsigned int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", value);
    return buffer;
}

// No string is alive while a scripted failure acts: a fault jumps back to
// the library's guard past every destructor.
void* LookUp(const char* function, const char* name) {
    const char* text = name ? name : "null";
    rec::NoteLookUp(text);
    const rec::Action action = rec::Record(function, std::string(function) + "(" + text + ")", nullptr);
    if (rec::Apply(action, nullptr).failure == rec::Failure::Null) return nullptr;
    return rec::LookUp(text);
}

}  // namespace

void* ClassInitializer::GetJournalledInterface(const char* name) { return LookUp("GetJournalledInterface", name); }

void* ClassInitializer::GetUnjournalledInterface(const char* name) { return LookUp("GetUnjournalledInterface", name); }

int ClassInitializer::CheckUniqueID(unsigned int reported, unsigned int expected, const char* name) {
    const rec::Action action = rec::Record(
        "CheckUniqueID", "CheckUniqueID(" + Hex(reported) + ", " + Hex(expected) + ", " + (name ? name : "null") + ")",
        nullptr);
    rec::Apply(action, nullptr);
    if (action.failure == rec::Failure::Status) return action.code;
    return reported == expected ? 0 : rec::CheckFailureStatus();
}

}  // namespace ORV

extern "C" int ORV_wnt_jni_exception(int code, void* exception_information) {
    rec::RecordFilter(code, exception_information);
    int verdict = rec::Verdict();
    if (verdict < 0) rec::FixCause(exception_information);
    return verdict;
}
