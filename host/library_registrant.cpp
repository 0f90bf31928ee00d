// The system services library: it records which modules registered.
#include <atomic>
#include <cstring>

#include "velkor/contract/host_services.hpp"
#include "host/registrants.hpp"

namespace {

constexpr int kCapacity = 32;
const char* g_modules[kCapacity];
std::atomic<int> g_count{0};

}  // namespace

namespace System::L10N {

// The name is kept by pointer: registrants are static objects constructed
// with a literal, and modules are never unloaded here.
LibraryRegistrant::LibraryRegistrant(const char* module_name) : state_{} {
    const int index = g_count.fetch_add(1);
    if (index < kCapacity) g_modules[index] = module_name;
    state_[0] = const_cast<char*>(module_name);
}

}  // namespace System::L10N

extern "C" int halm_registered_count() {
    const int count = g_count.load();
    return count < kCapacity ? count : kCapacity;
}

extern "C" const char* halm_registered_module(int index) {
    return index >= 0 && index < halm_registered_count() ? g_modules[index] : nullptr;
}
