// How a code site reads, on every platform.
#include "host/code_site.hpp"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>

namespace velkor::host {

// Turns a code address's lookup into message text: SiteOf shortens module paths with FileName and
// symbols with Readable, then Describe joins the stored parts.
std::string FileName(const std::string& path) {
#if defined(_WIN32)
    const std::size_t slash = path.find_last_of("/\\");
#else
    const std::size_t slash = path.find_last_of('/');
#endif
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Readable(const char* symbol) {
    int status = 0;
    char* readable = abi::__cxa_demangle(symbol, nullptr, nullptr, &status);
    // Copied into the string before the demangler's malloc'd buffer is freed; a name it rejects
    // leaves null, which free accepts.
    std::string result = status == 0 && readable != nullptr ? readable : symbol;
    std::free(readable);
    return result;
}

std::string Describe(const CodeSite& site) {
    // Room for the longest form: "+0x", 16 hex digits and the terminator take 20 bytes.
    char number[40];
    if (site.module.empty()) {
        std::snprintf(number, sizeof number, "0x%llx", static_cast<unsigned long long>(site.address));
        return std::string(number) + ", in no module";
    }
    std::snprintf(number, sizeof number, "+0x%llx", static_cast<unsigned long long>(site.offset));
    std::string text = site.module + number;
    if (!site.symbol.empty()) {
        // The buffer can be reused, since text already holds its own copy of the module offset.
        std::snprintf(number, sizeof number, "+0x%llx", static_cast<unsigned long long>(site.symbol_offset));
        text += " (" + site.symbol + number + ")";
    }
    return text;
}

}  // namespace velkor::host
