// Linux: symbols from the dynamic linker, frames from the unwinder.
#include "host/code_lookup.hpp"

#include <dlfcn.h>
#include <link.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <unwind.h>

#include <cstdint>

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
    Dl_info info{};
    ElfW(Sym)* entry = nullptr;
    if (dladdr1(reinterpret_cast<void*>(pc), &info, reinterpret_cast<void**>(&entry), RTLD_DL_SYMENT) == 0 ||
        info.dli_fbase != search.library) {
        return _URC_END_OF_STACK;
    }
    // dladdr gives the nearest exported symbol below; only its extent says the
    // frame lies inside it rather than in a local function after it.
    if (entry != nullptr && info.dli_sname != nullptr && (entry->st_info & 0xF) == STT_FUNC &&
        pc - reinterpret_cast<std::uintptr_t>(info.dli_saddr) < entry->st_size &&
        std::string_view(info.dli_sname).starts_with(search.prefix)) {
        search.symbol = info.dli_sname;
        return _URC_END_OF_STACK;
    }
    return _URC_NO_REASON;
}

}  // namespace

std::string ExportOnStack(const void* thunk, const void* caller, std::string_view prefix) {
    Dl_info thunk_info{}, caller_info{};
    if (dladdr(thunk, &thunk_info) == 0 || dladdr(caller, &caller_info) == 0 ||
        thunk_info.dli_fbase != caller_info.dli_fbase) {
        return {};
    }
    ExportSearch search;
    search.caller = reinterpret_cast<std::uintptr_t>(caller);
    search.library = thunk_info.dli_fbase;
    search.prefix = prefix;
    _Unwind_Backtrace(&OnFrame, &search);
    return search.symbol;
}


void* LibraryExport(const std::string& symbol) {
    void* library = dlopen("libvelkorjava_cadcaeprep.so", RTLD_LAZY | RTLD_NOLOAD);
    void* function = library != nullptr ? dlsym(library, symbol.c_str()) : nullptr;
    if (library != nullptr) dlclose(library);
    return function;
}

long ThreadId() { return static_cast<long>(::syscall(SYS_gettid)); }

}  // namespace velkor::host
