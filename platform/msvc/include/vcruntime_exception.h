// what libc++ (built for the vcruntime ABI) expects from the MSVC
// header of this name -- std::exception and friends with the MSVC ABI layout
// (vftable + {const char *what; bool do_free}) over vcruntime140.dll's
// __std_exception_copy / __std_exception_destroy.
#pragma once
extern "C" {
struct __std_exception_data { const char *_What; bool _DoFree; };
__declspec(dllimport) void __cdecl __std_exception_copy(const __std_exception_data *, __std_exception_data *);
__declspec(dllimport) void __cdecl __std_exception_destroy(__std_exception_data *);
}
namespace std {
class exception {
public:
    exception() noexcept : _Data() {}
    explicit exception(const char *const msg) noexcept : _Data()
    { __std_exception_data init = { msg, true }; __std_exception_copy(&init, &_Data); }
    exception(const char *const msg, int) noexcept : _Data() { _Data._What = msg; }
    exception(const exception &o) noexcept : _Data() { __std_exception_copy(&o._Data, &_Data); }
    exception &operator=(const exception &o) noexcept
    {
        if (this != &o) { __std_exception_destroy(&_Data); __std_exception_copy(&o._Data, &_Data); }
        return *this;
    }
    virtual ~exception() noexcept { __std_exception_destroy(&_Data); }
    virtual const char *what() const { return _Data._What ? _Data._What : "Unknown exception"; }
private:
    __std_exception_data _Data;
};
class bad_exception : public exception {
public:
    bad_exception() noexcept : exception("bad exception", 1) {}
};
class bad_alloc : public exception {
public:
    bad_alloc() noexcept : exception("bad allocation", 1) {}
private:
    friend class bad_array_new_length;
    bad_alloc(const char *const msg) noexcept : exception(msg, 1) {}
};
class bad_array_new_length : public bad_alloc {
public:
    bad_array_new_length() noexcept : bad_alloc("bad array new length") {}
};
} // namespace std
