// The automation interface library: interface objects by name, the unique ID
// check, and the fault filter of the library's guards.
#include <cstdio>
#include <exception>
#include <string>

#include "velkor/contract/host_services.hpp"
#include "host/control.hpp"
#include "host/fault_memory.hpp"
#include "host/interfaces.hpp"
#include "host/status.hpp"

namespace ORV {

// The host keeps no undo journal, so both forms give the same object.
void* ClassInitializer::GetJournalledInterface(const char* name) {
    velkor::host::CountLookup(name);
    return velkor::host::FindInterface(name);
}

void* ClassInitializer::GetUnjournalledInterface(const char* name) {
    velkor::host::CountLookup(name);
    return velkor::host::FindInterface(name);
}

int ClassInitializer::CheckUniqueID(unsigned int reported, unsigned int expected, const char* name) {
    if (reported == expected) return 0;
    char message[200];
    std::snprintf(message, sizeof message, "interface %s reports unique ID 0x%08X, expected 0x%08X",
                  name != nullptr ? name : "(null)", reported, expected);
    return velkor::host::status::Refuse(velkor::host::status::kWrongUniqueId, message);
}

}  // namespace ORV

// Accepts faults and thrown C++ exceptions, remembering what it saw for the
// handler; any other code, and every fault while tests ask it to decline,
// is left to the next handler. A fault inside the JVM's own code is declined
// too: the JVM was in the middle of its own work (its thread state and locks
// say so), which a jump out of it would leave broken, so the JVM reports it.
// May run inside the signal handler, so a fault takes only async-signal-safe
// steps.
extern "C" int ORV_wnt_jni_exception(int code, void* exception_information) {
    using namespace velkor::host;
    if (IsThrownException(code, exception_information)) {
        RememberThrownException(exception_information);
        counters().faults_filtered.fetch_add(1, std::memory_order_relaxed);
        return 1;
    }
    if (!IsFault(code) || DeclineFaults() || FaultIsInJvmCode(exception_information)) return 0;
    RememberFault(code, exception_information);
    counters().faults_filtered.fetch_add(1, std::memory_order_relaxed);
    return 1;
}
