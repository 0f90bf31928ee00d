// std::type_info, bad_cast, bad_typeid in the MSVC ABI layout
// (vftable + {undecorated name cache, decorated name}) over vcruntime140.dll's
// __std_type_info_name / _compare / _hash.
#pragma once
#include <vcruntime_exception.h>
extern "C" {
// _DecoratedName is declared with one element, but the characters run on past the end of the
// struct, so sizeof does not cover the name.
struct __std_type_info_data { const char *_UndecoratedName; const char _DecoratedName[1]; };
struct __type_info_node;
extern __type_info_node __type_info_root_node;
__declspec(dllimport) int __cdecl __std_type_info_compare(const __std_type_info_data *, const __std_type_info_data *);
__declspec(dllimport) decltype(sizeof 0) __cdecl __std_type_info_hash(const __std_type_info_data *);
__declspec(dllimport) const char *__cdecl __std_type_info_name(__std_type_info_data *, __type_info_node *);
}
// Declared in the global namespace, as the MSVC ABI expects, and brought into std by the
// using-declaration below.
class type_info {
public:
    // A copy would take just the first character of the decorated name, hence no copying.
    type_info(const type_info &) = delete;
    type_info &operator=(const type_info &) = delete;
    decltype(sizeof 0) hash_code() const noexcept { return __std_type_info_hash(&_Data); }
    bool operator==(const type_info &o) const noexcept { return __std_type_info_compare(&_Data, &o._Data) == 0; }
    bool operator!=(const type_info &o) const noexcept { return __std_type_info_compare(&_Data, &o._Data) != 0; }
    // The order comes from the sign of the same comparison whose zero means equality.
    bool before(const type_info &o) const noexcept { return __std_type_info_compare(&_Data, &o._Data) < 0; }
    const char *name() const noexcept { return __std_type_info_name(&_Data, &__type_info_root_node); }
    const char *raw_name() const noexcept { return _Data._DecoratedName; }
    virtual ~type_info() noexcept;
private:
    // mutable because name() is const yet passes _Data to a function that stores the undecorated
    // name in it.
    mutable __std_type_info_data _Data;
};
namespace std {
using ::type_info;
class bad_cast : public exception {
public:
    bad_cast() noexcept : exception("bad cast", 1) {}
    // The 0 merely selects the private constructor. The base keeps the pointer without copying the
    // text, so msg must outlive the exception.
    static bad_cast __construct_from_string_literal(const char *const msg) noexcept { return bad_cast(msg, 0); }
private:
    bad_cast(const char *const msg, int) noexcept : exception(msg, 1) {}
};
class bad_typeid : public exception {
public:
    bad_typeid() noexcept : exception("bad typeid", 1) {}
    static bad_typeid __construct_from_string_literal(const char *const msg) noexcept { return bad_typeid(msg, 0); }
private:
    // Grants that class the private constructor that takes a message.
    friend class __non_rtti_object;
    bad_typeid(const char *const msg, int) noexcept : exception(msg, 1) {}
};
} // namespace std
