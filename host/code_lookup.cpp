// The stack walk both platforms share: only how a code address maps to its
// module and to the export holding it differs.
#include "host/code_lookup.hpp"

#include <unwind.h>

namespace velkor::host {
namespace {

// The walk from RunAsDeferred outwards: frames up to the one that called it
// belong to the host layer and the unwinder; from there on every frame must lie
// in the thunk's library, up to the first that lies inside one of its exported
// functions. Leaving the library first means the exported function is not on
// the stack (a tail call, or RunAsDeferred called from elsewhere): no answer.
struct ExportSearch {
    std::uintptr_t caller = 0;
    const void* library = nullptr;
    int frames = 0;
    bool reached = false;
    std::string_view prefix;
    std::string symbol;
};

_Unwind_Reason_Code OnFrame(_Unwind_Context* context, void* argument) {
    auto& search = *static_cast<ExportSearch*>(argument);
    int before = 0;
    const std::uintptr_t ip = _Unwind_GetIPInfo(context, &before);
    if (!search.reached) {
        if (ip != search.caller) return ++search.frames < 32 ? _URC_NO_REASON : _URC_END_OF_STACK;
        search.reached = true;
    }
    // A return address may lie just past its function, when the call is its
    // last instruction.
    const std::uintptr_t pc = before != 0 ? ip : ip - 1;
    if (ModuleOf(pc) != search.library) return _URC_END_OF_STACK;
    if (const char* name = ExportHolding(search.library, pc);
        name != nullptr && std::string_view(name).starts_with(search.prefix)) {
        search.symbol = name;
        return _URC_END_OF_STACK;
    }
    return _URC_NO_REASON;
}

}  // namespace

std::string ExportOnStack(const void* thunk, const void* caller, std::string_view prefix) {
    ExportSearch search;
    search.library = ModuleOf(reinterpret_cast<std::uintptr_t>(thunk));
    if (search.library == nullptr || search.library != ModuleOf(reinterpret_cast<std::uintptr_t>(caller))) return {};
    search.caller = reinterpret_cast<std::uintptr_t>(caller);
    search.prefix = prefix;
    _Unwind_Backtrace(&OnFrame, &search);
    return search.symbol;
}

}  // namespace velkor::host
