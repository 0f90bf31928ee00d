// What a caught fault is called: the running operation, what was caught, and
// where its instruction lies.
#include "host/fault_site.hpp"

#include <cstring>

#include "host/fault_memory.hpp"
#include "host/main_thread.hpp"

namespace velkor::host {

namespace {
// A line of its own: the main thread writes the mark twice in every
// operation, and a caller reads words that would otherwise share its line
// (whether the host serves, whether it logs), so that line would move to the
// main thread and back once more in every deferred call.
struct alignas(64) MarkLine {
    RunningOperation operation;
};
constinit MarkLine g_mark{};
}  // namespace

void SetRunningOperation(const RunningOperation& operation) { g_mark.operation = operation; }

RunningOperation CurrentOperation() { return g_mark.operation; }

std::string QualifiedName(const RunningOperation& operation) {
    if (operation.iface == nullptr) return {};
    const char* last = std::strrchr(operation.iface, '.');
    const char* name = operation.name != nullptr ? operation.name : operation.find_name();
    return std::string(last != nullptr ? last + 1 : operation.iface) + "." + name;
}

// Operations run on the main thread only: elsewhere the mark is another
// thread's, and no operation of this thread's call was running.
FaultReport LastFault() {
    FaultReport report;
    report.signal = LastFaultSignal();
    if (MainThread::IsCurrent()) report.operation = QualifiedName(g_mark.operation);
    const std::string where = report.operation.empty() ? "a host call" : report.operation;
    const std::string kind = LastFaultKind();
    if (report.signal == 0) {
        report.message = kind.empty() ? "native fault of unknown origin caught in " + where
                                      : "C++ exception caught in " + where + ": " + kind;
        return report;
    }
    report.message = "native fault caught in " + where + ": " + kind;
    if (const auto instruction = reinterpret_cast<std::uintptr_t>(LastFaultInstruction())) {
        report.located = true;
        report.site = SiteOf(instruction);
        report.message += ", at " + Describe(report.site);
    }
    return report;
}

std::string DescribeLastFault() { return LastFault().message; }

void ForgetRunningOperation() {
    if (MainThread::IsCurrent()) g_mark.operation = RunningOperation{};
}

}  // namespace velkor::host
