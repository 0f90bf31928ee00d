// The code an instruction address lies in: its module, its offset there and
// the nearest exported symbol. Not async-signal-safe: for use after a guard
// has resumed, never inside a signal handler or filter.
#pragma once

#include <cstdint>
#include <string>

namespace velkor::host {

struct CodeSite {
    std::uintptr_t address = 0;
    std::string module;           // the module's file name; empty when the address lies in no module
    std::uintptr_t offset = 0;    // from the module's base
    std::string symbol;           // the nearest exported symbol at or below it, as the module names it
    std::uintptr_t symbol_offset = 0;
};

// Asks the dynamic linker (dladdr) or the loader and the module's export
// directory (Windows). Not async-signal-safe.
CodeSite SiteOf(std::uintptr_t address);

// "liborv.so+0x1a2b (ORV_wnt_jni_exception+0x1b)", "0x1008, in no module".
std::string Describe(const CodeSite& site);

// The file name in a path, after its last '/' (or '\\' on Windows).
std::string FileName(const std::string& path);
// A C++ symbol in source form where the ABI's demangler knows it, else as given.
std::string Readable(const char* symbol);

}  // namespace velkor::host
