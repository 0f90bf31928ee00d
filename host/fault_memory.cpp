// What both platforms' fault memories share: how a thrown exception is named,
// and where the JVM's code lies.
#include "host/fault_memory.hpp"

#include <cxxabi.h>

#include <atomic>
#include <exception>
#include <typeinfo>

#include "host/code_site.hpp"

namespace velkor::host {
namespace {

// Written once, before any guarded call; read inside fault handlers.
CodeRange g_jvm_code[kMaxJvmCodeRanges];
std::atomic<int> g_jvm_ranges{0};

}  // namespace

std::string DescribeThrown(const std::exception_ptr& thrown) {
    if (!thrown) return "an exception of unknown type";
    try {
        std::rethrow_exception(thrown);
    } catch (const std::exception& e) {
        return Readable(typeid(e).name()) + ": " + e.what();
    } catch (...) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        return type != nullptr ? Readable(type->name()) : "an exception of unknown type";
    }
}

void KeepJvmCode(const CodeRange* ranges, int count) {
    for (int i = 0; i < count; ++i) g_jvm_code[i] = ranges[i];
    g_jvm_ranges.store(count, std::memory_order_release);
}

bool InJvmCode(std::uintptr_t pc) {
    const int count = g_jvm_ranges.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i) {
        if (pc >= g_jvm_code[i].begin && pc < g_jvm_code[i].end) return true;
    }
    return false;
}

}  // namespace velkor::host
