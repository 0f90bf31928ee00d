// Windows: the loader names the image holding an address; its export
// directory gives the nearest export at or below it. COFF exports carry no
// size, so only an export in the same section is taken: one in another
// section is no neighbour of the instruction.
#include "host/code_site.hpp"

#include <windows.h>
#if defined(_MSC_VER)
#include <winternl.h>  // RtlPcToFileHeader: the SDK's winnt.h leaves it out
#endif

#include <string>

namespace velkor::host {
namespace {

std::string Utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string result(static_cast<std::size_t>(size - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    return result;
}

const IMAGE_SECTION_HEADER* SectionHolding(const IMAGE_NT_HEADERS* nt, std::uintptr_t rva) {
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
        const std::uintptr_t size = section->Misc.VirtualSize != 0 ? section->Misc.VirtualSize : section->SizeOfRawData;
        if (rva >= section->VirtualAddress && rva < section->VirtualAddress + size) return section;
    }
    return nullptr;
}

void FindExport(const unsigned char* image, CodeSite& site) {
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    const IMAGE_SECTION_HEADER* section = SectionHolding(nt, site.offset);
    if (directory.VirtualAddress == 0 || directory.Size == 0 || section == nullptr) return;
    const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(image + directory.VirtualAddress);
    const auto* functions = reinterpret_cast<const DWORD*>(image + exports->AddressOfFunctions);
    const auto* names = reinterpret_cast<const DWORD*>(image + exports->AddressOfNames);
    const auto* ordinals = reinterpret_cast<const WORD*>(image + exports->AddressOfNameOrdinals);
    const char* best = nullptr;
    DWORD best_rva = 0;
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        if (ordinals[i] >= exports->NumberOfFunctions) continue;
        const DWORD rva = functions[ordinals[i]];
        // A forwarder's entry points at its text inside the directory.
        const bool forwarder = rva >= directory.VirtualAddress && rva < directory.VirtualAddress + directory.Size;
        if (forwarder || rva == 0 || rva > site.offset || rva < section->VirtualAddress) continue;
        if (best == nullptr || rva > best_rva) {
            best = reinterpret_cast<const char*>(image + names[i]);
            best_rva = rva;
        }
    }
    if (best == nullptr) return;
    site.symbol = Readable(best);
    site.symbol_offset = site.offset - best_rva;
}

}  // namespace

CodeSite SiteOf(std::uintptr_t address) {
    CodeSite site;
    site.address = address;
    void* base = nullptr;
    if (address == 0 || RtlPcToFileHeader(reinterpret_cast<void*>(address), &base) == nullptr || base == nullptr) {
        return site;
    }
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(static_cast<HMODULE>(base), path, MAX_PATH);
    site.module = length != 0 && length < MAX_PATH ? FileName(Utf8(path)) : "(unnamed module)";
    site.offset = address - reinterpret_cast<std::uintptr_t>(base);
    FindExport(static_cast<const unsigned char*>(base), site);
    return site;
}

}  // namespace velkor::host
