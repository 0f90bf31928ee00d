// What every native test starts from: a clean recording host, the caller's
// env, a self object, and a way to call a method by class and name.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/native/methods.hpp"
#include "tests/native/own_process.hpp"
#include "recording/recording.hpp"

namespace velkor::test {

// One entry of a fault table for the processor of this build: what a fault
// kind does on x86-64, and on aarch64. Null where the kind cannot happen.
constexpr const char* OnThisProcessor([[maybe_unused]] const char* x86_64, [[maybe_unused]] const char* aarch64) {
#if defined(__x86_64__)
    return x86_64;
#elif defined(__aarch64__)
    return aarch64;
#else
#error "this processor's column of the fault tables"
#endif
}

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        rec::Reset();
        env = rec::CallerEnv();
        self = rec::Obj("self");
    }
    void TearDown() override { rec::Reset(); }

    // A clean host within one test; the library keeps its caches.
    void Restart() {
        rec::Reset();
        self = rec::Obj("self");
    }

    // The library caches each interface for the process; a test about the
    // first call of a class needs a process of its own, as ctest gives it.
    bool Cached(const Method& m) const { return rec::EverLookedUp(m.FullIface()); }

    jvalue Call(const std::string& cls, const std::string& method, std::vector<jvalue> args = {}) {
        return Find(cls, method).Call(env, self, args.empty() ? nullptr : args.data());
    }

    static jvalue D(double d) {
        jvalue v;
        v.j = 0;
        v.d = d;
        return v;
    }
    static jvalue L(jobject l) {
        jvalue v;
        v.j = 0;
        v.l = l;
        return v;
    }
    static jvalue Z(jboolean z) {
        jvalue v;
        v.j = 0;
        v.z = z;
        return v;
    }

    // The trace with lookups folded away, for tests about what follows them.
    static std::vector<std::string> Steps() {
        auto folded = FoldLookups(rec::Trace());
        std::erase(folded, std::string("<lookup>"));
        return folded;
    }

    JNIEnv* env = nullptr;
    jobject self = nullptr;
};

// A test of a class's first call runs where that class was never looked up:
// here, or alone in a new process of this binary, whose verdict it takes.
#define RUN_WHERE_NOT_CACHED(method) \
    if (RanInAProcessOfItsOwn(Cached(method))) return

}  // namespace velkor::test
