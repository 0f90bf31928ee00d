// A JVM's way into the library on Windows: LoadLibraryW by the name
// System.loadLibrary derives, then GetProcAddress for each native method by
// its JNI name. Calls one method on the direct and the deferred path.
#include <windows.h>

#include <cstdio>
#include <cmath>

#include "tests/native/methods.hpp"
#include "recording/recording.hpp"

// Exits with 0 when every check passes, 2 when the library does not load, 3 when an export is
// missing and 4 when a call gives the wrong result. The exports are all looked up before one is
// called, so the function pointer used later is known to be there. The call is then repeated in
// three modes, each starting from a reset recording, and judged by its result and by the host
// calls recorded.
int main() {
    using velkor::test::Method;
    HMODULE library = LoadLibraryW(L"velkorjava_cadcaeprep.dll");
    if (library == nullptr) {
        std::fprintf(stderr, "LoadLibraryW failed: %lu\n", GetLastError());
        return 2;
    }
    int missing = 0;
    // Counts the missing names instead of stopping at the first, so one run lists them all.
    for (const Method& m : velkor::test::Methods()) {
        if (GetProcAddress(library, m.Export().c_str()) == nullptr) {
            std::fprintf(stderr, "no export %s\n", m.Export().c_str());
            ++missing;
        }
    }
    if (missing != 0) return 3;

    const Method& h = velkor::test::Find("BeamSectionBar_impl", "h");
    void* function = reinterpret_cast<void*>(GetProcAddress(library, h.Export().c_str()));
    jobject self = rec::Obj("self");
    for (rec::Mode mode : {rec::Mode::Main, rec::Mode::Deferred, rec::Mode::Worker}) {
        rec::Reset();
        self = rec::Obj("self");
        rec::SetMode(mode);
        rec::Slot("BeamSectionBar", h.slot).outputs = {-0.0};
        const jvalue result = h.invoke(function, rec::CallerEnv(), self, nullptr);
        const bool deferred = rec::CountOf("RunAsDeferred") == 1;
        // -0.0 == 0.0 holds, so the sign bit is tested too: a plain 0.0 fails here. Deferred and
        // Worker must each show exactly one RunAsDeferred.
        if (result.d != 0.0 || !std::signbit(result.d) || deferred != (mode != rec::Mode::Main) ||
            rec::CountOf("StartCall") != 1) {
            std::fprintf(stderr, "h on path %d: %s, deferred %d\n", static_cast<int>(mode),
                         rec::ShowDouble(result.d).c_str(), deferred);
            return 4;
        }
    }
    rec::Reset();
    std::printf("%u exports found, h called on the direct, same-thread deferred and second-thread paths\n",
                static_cast<unsigned>(velkor::test::Methods().size()));
    return 0;
}
