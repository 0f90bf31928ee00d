// Where a caught fault happened: the host operation that was running and the
// code that holds the faulting instruction. The filter keeps only the
// instruction's address; everything here runs after the guard has resumed,
// outside any signal handler or filter.
#pragma once

#include <string>
#include <type_traits>

#include "host/code_site.hpp"

namespace velkor::host {

// The interface operation running on the host main thread. Only the main
// thread runs operations, so only it sets or reads the mark: plain stores,
// no thread-local. An operation's name is given, or found by find_name where
// finding it costs (a dimension's name).
struct RunningOperation {
    const char* iface = nullptr;  // dotted interface name; null while none runs
    const char* name = nullptr;
    const char* (*find_name)() = nullptr;
};
// Link-time optimisation inlines both into each operation.
void SetRunningOperation(const RunningOperation& operation);
RunningOperation CurrentOperation();

inline RunningOperation Running(const char* iface, const char* name) { return {iface, name, nullptr}; }
template <class Name>
RunningOperation Running(const char* iface, Name find_name) {
    static_assert(std::is_convertible_v<Name, const char* (*)()>, "an operation's name, or a function giving it");
    return {iface, nullptr, static_cast<const char* (*)()>(find_name)};
}

// "BeamSectionRod.r": the interface's last name and the operation; empty
// while none runs.
std::string QualifiedName(const RunningOperation& operation);

// What the filter took last on this thread, named: the operation that was
// running (on the host main thread), and for a signal or structured
// exception where its instruction lies.
struct FaultReport {
    int signal = 0;  // or the exception code; 0 for a thrown C++ exception
    std::string message;
    std::string operation;  // empty when no host operation was running
    bool located = false;   // a fault with its instruction's address: site holds it
    CodeSite site;
};
FaultReport LastFault();
// The operation ended without its own end (a fault, a throw): after the
// failure has been raised, it no longer runs.
void ForgetRunningOperation();

}  // namespace velkor::host
