// What the host layer asks of the operating system about code: which
// exported function of the library is on the stack, an export by name, the
// thread's own id.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velkor::host {

// The exported function, its name starting with prefix, whose frame is the
// nearest one above caller (the return address into the library that holds
// thunk) on this thread's stack; empty when the walk leaves that library first.
std::string ExportOnStack(const void* thunk, const void* caller, std::string_view prefix);
// The library's export of that name, null when it is not loaded or has none.
void* LibraryExport(const std::string& symbol);
long ThreadId();

// Each platform's part of the walk: the module holding an address (null for
// none), and the name of the export whose function holds pc in that module.
const void* ModuleOf(std::uintptr_t address);
const char* ExportHolding(const void* module, std::uintptr_t pc);

}  // namespace velkor::host
