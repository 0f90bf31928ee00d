// An interface as the library and the host agree on it: the dotted name it is
// published under and the unique ID its slot 0 reports. Each interface's own
// header adds its slots, one per operation, named after the Java method that
// calls it. The library and its fakes read them from there; the host layer
// keeps a reading of its own, so that the two check each other.
#pragma once

namespace velkor::contract {

struct Interface {
    const char* name;
    unsigned int id;
};

}  // namespace velkor::contract
