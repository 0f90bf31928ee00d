// Loads the library as a JVM does, lets it install its fault handler, unloads
// it, then faults outside any guard. The fault must still find the handler
// installed before the library's, by way of the library's own handler, which
// therefore must still be mapped. Exit status 0 when it does.
#include <dlfcn.h>
#include <jni.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "recording/recording.hpp"

namespace {

void Reached(int) {
    const char message[] = "the handler installed before the library's was reached\n";
    (void)!write(STDERR_FILENO, message, sizeof message - 1);
    _exit(0);
}

__attribute__((noinline, no_sanitize("address", "undefined"))) void FaultHere() {
    static int* volatile null;
    *null = 1;
}

}  // namespace

int main() {
    struct sigaction previous {};
    previous.sa_handler = &Reached;
    sigemptyset(&previous.sa_mask);
    sigaction(SIGSEGV, &previous, nullptr);

    void* library = dlopen(VELKOR_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    using DoubleMethod = jdouble (*)(JNIEnv*, jobject);
    auto w = reinterpret_cast<DoubleMethod>(dlsym(library, "Java_velkor_cadcaeprep_BeamSectionBar_1impl_w"));
    if (w == nullptr) return 3;
    rec::Reset();
    w(rec::CallerEnv(), rec::Obj("self"));  // installs the library's handler
    if (dlclose(library) != 0) return 4;
    FaultHere();
    return 5;
}
