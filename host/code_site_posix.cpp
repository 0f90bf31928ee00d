// Linux: the dynamic linker names the module holding an address, and the
// exported symbol whose extent holds it.
#include "host/code_site.hpp"

#include <dlfcn.h>

namespace velkor::host {

CodeSite SiteOf(std::uintptr_t address) {
    CodeSite site;
    site.address = address;
    Dl_info info{};
    if (address == 0 || dladdr(reinterpret_cast<void*>(address), &info) == 0 || info.dli_fname == nullptr) return site;
    site.module = FileName(info.dli_fname);
    site.offset = address - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    if (info.dli_sname != nullptr && info.dli_saddr != nullptr) {
        site.symbol = Readable(info.dli_sname);
        site.symbol_offset = address - reinterpret_cast<std::uintptr_t>(info.dli_saddr);
    }
    return site;
}

}  // namespace velkor::host
