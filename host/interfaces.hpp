// The interface objects that the host publishes by name.
#pragma once

namespace velkor::host {

// What an interface name leads to: the table of operations comes first.
struct InterfaceObject {
    void* const* table;
    int index;
};

// Null when no interface has that name.
InterfaceObject* FindInterface(const char* name);
// How often the name was looked up, journalled or not, for tests.
long InterfaceLookups(const char* name);
void CountLookup(const char* name);

}  // namespace velkor::host
