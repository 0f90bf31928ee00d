// An interface as the library and the host agree on it: the dotted name it is
// published under, the unique ID its slot 0 reports, and its operations, one
// slot each, named after the Java method that calls it and declared once
// with its index and the C function type the host's table holds there. The
// library, its fakes and the bench deduce their types from here; the host
// layer keeps a transcription of its own that the compiler checks against
// these types.
#pragma once

#include <cstddef>
#include <utility>

struct TEXT_s;

namespace velkor::contract {

struct Interface {
    const char* name;
    unsigned int id;
};

// The host's forms of a value: the C type an operation takes it as, and the
// one it writes it through.
namespace form {
struct Om {
    using In = void*;
    using Out = void**;
};
struct Tag {
    using In = unsigned int;
    using Out = unsigned int*;
};
struct Text {
    using In = TEXT_s*;
    using Out = TEXT_s**;
};
struct Enum {
    using In = int;
    using Out = int*;
};
struct Flag {
    using In = unsigned char;
    using Out = unsigned char*;
};
struct Double {
    using In = double;
    using Out = double*;
};
// N consecutive doubles, passed or filled through a pointer to the first.
template <std::size_t N>
struct Run {
    static constexpr std::size_t size = N;
    using In = const double*;
    using Out = double*;
};
using Point = Run<2>;
using Vector = Run<3>;
}  // namespace form

// A parameter of an operation after the interface object: an input, or an
// output the operation writes on status 0.
template <class Form>
struct In {
    using FormType = Form;
    using Type = typename Form::In;
};
template <class Form>
struct Out {
    using FormType = Form;
    using Type = typename Form::Out;
};

template <class... P>
struct List {};

// A slot of an interface's table, by its index, holding a function of type
// F; an operation's slot also lists the forms of its parameters.
template <class F, class P = List<>>
struct Slot {
    int index;
    using Function = F;
    using Parameters = P;
    constexpr operator int() const { return index; }
};

// An operation: int(interface, self, inputs..., outputs...), nonzero on
// failure. Its first input is self, as the host knows it.
template <class... P>
using Op = Slot<int(void*, typename P::Type...), List<P...>>;

namespace detail {
// Through a class: some compilers collapse packs of aliases that ignore
// their parameter.
template <std::size_t, class T>
struct At {
    using type = T;
};
template <class Head, class Repeated, class Positions, class Tail>
struct Repeat;
template <class... Head, class Repeated, std::size_t... I, class... Tail>
struct Repeat<List<Head...>, Repeated, std::index_sequence<I...>, List<Tail...>> {
    using type = Op<Head..., typename At<I, Repeated>::type..., Tail...>;
};
}  // namespace detail

// An operation whose parameters are Head, then N of one form, then Tail.
template <class Head, class Repeated, std::size_t N, class Tail = List<>>
using RepeatedOp = typename detail::Repeat<Head, Repeated, std::make_index_sequence<N>, Tail>::type;

// The shapes that recur: a double read from a handle, n doubles written.
using DoubleRead = Op<In<form::Om>, Out<form::Double>>;
template <std::size_t N>
using DoublesWrite = RepeatedOp<List<In<form::Om>>, In<form::Double>, N>;

// A parametric section: N dimensions, each read at its slot 1 to N, all
// written together at slot N + 1.
template <std::size_t N>
struct Parametric {
    static constexpr DoublesWrite<N> kEdit{N + 1};
    static constexpr int kSlots = N + 1;
};

// What a collection's slot gives: the step of its walk, run by the bridge.
using IteratorFunction = int (*)(unsigned int position, unsigned int* next, void* item);

// A collection: its one slot gives its iterator function rather than a status.
struct Collection {
    static constexpr Slot<IteratorFunction(void* object)> kFindNext{1};
    static constexpr int kSlots = 1;
};

}  // namespace velkor::contract
