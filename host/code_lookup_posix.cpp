// Linux: modules and symbols from the dynamic linker.
#include "host/code_lookup.hpp"

#include <dlfcn.h>
#include <link.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace velkor::host {

const void* ModuleOf(std::uintptr_t address) {
    Dl_info info{};
    return dladdr(reinterpret_cast<void*>(address), &info) != 0 ? info.dli_fbase : nullptr;
}

// dladdr gives the nearest exported symbol below pc; only its extent says pc
// lies inside it rather than in a local function after it.
const char* ExportHolding(const void* module, std::uintptr_t pc) {
    Dl_info info{};
    ElfW(Sym)* entry = nullptr;
    if (dladdr1(reinterpret_cast<void*>(pc), &info, reinterpret_cast<void**>(&entry), RTLD_DL_SYMENT) == 0 ||
        info.dli_fbase != module || entry == nullptr || info.dli_sname == nullptr ||
        (entry->st_info & 0xF) != STT_FUNC || pc - reinterpret_cast<std::uintptr_t>(info.dli_saddr) >= entry->st_size) {
        return nullptr;
    }
    return info.dli_sname;
}

void* LibraryExport(const std::string& symbol) {
    void* library = dlopen("libvelkorjava_cadcaeprep.so", RTLD_LAZY | RTLD_NOLOAD);
    void* function = library != nullptr ? dlsym(library, symbol.c_str()) : nullptr;
    if (library != nullptr) dlclose(library);
    return function;
}

long ThreadId() { return static_cast<long>(::syscall(SYS_gettid)); }

}  // namespace velkor::host
