// std::exception_ptr of libc++'s MSVC configuration over msvcp140's
// __ExceptionPtr functions, as libc++'s compiled library has it.
#include <exception>

// Exported with C++ names.
__declspec(dllimport) void __cdecl __ExceptionPtrCreate(void*);
__declspec(dllimport) void __cdecl __ExceptionPtrDestroy(void*);
__declspec(dllimport) void __cdecl __ExceptionPtrCopy(void*, const void*);
__declspec(dllimport) void __cdecl __ExceptionPtrAssign(void*, const void*);
__declspec(dllimport) bool __cdecl __ExceptionPtrCompare(const void*, const void*);
__declspec(dllimport) bool __cdecl __ExceptionPtrToBool(const void*);
__declspec(dllimport) void __cdecl __ExceptionPtrSwap(void*, void*);
__declspec(dllimport) void __cdecl __ExceptionPtrCurrentException(void*);
[[noreturn]] __declspec(dllimport) void __cdecl __ExceptionPtrRethrow(const void*);
__declspec(dllimport) void __cdecl __ExceptionPtrCopyException(void*, const void*, const void*);

namespace std {

exception_ptr::exception_ptr() noexcept { __ExceptionPtrCreate(this); }
exception_ptr::exception_ptr(nullptr_t) noexcept { __ExceptionPtrCreate(this); }
exception_ptr::exception_ptr(const exception_ptr& other) noexcept { __ExceptionPtrCopy(this, &other); }
exception_ptr& exception_ptr::operator=(const exception_ptr& other) noexcept {
    __ExceptionPtrAssign(this, &other);
    return *this;
}
exception_ptr& exception_ptr::operator=(nullptr_t) noexcept {
    exception_ptr empty;
    __ExceptionPtrAssign(this, &empty);
    return *this;
}
exception_ptr::~exception_ptr() noexcept { __ExceptionPtrDestroy(this); }
exception_ptr::operator bool() const noexcept { return __ExceptionPtrToBool(this); }

bool operator==(const exception_ptr& x, const exception_ptr& y) noexcept { return __ExceptionPtrCompare(&x, &y); }
void swap(exception_ptr& x, exception_ptr& y) noexcept { __ExceptionPtrSwap(&x, &y); }

exception_ptr __copy_exception_ptr(void* except, const void* ptr) {
    exception_ptr copy;
    __ExceptionPtrCopyException(&copy, except, ptr);
    return copy;
}

exception_ptr current_exception() noexcept {
    exception_ptr current;
    __ExceptionPtrCurrentException(&current);
    return current;
}

void rethrow_exception(exception_ptr p) { __ExceptionPtrRethrow(&p); }

}  // namespace std
