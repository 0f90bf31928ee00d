// What runs when the library is loaded: one registrant, nothing else. It is
// never destroyed (its class declares no destructor, so no exit handler).
// The platform's own load hooks, where it has any, sit beside the guard
// (windows/dll_main.cpp); Linux has none.
#include "velkor/contract/host_services.hpp"

namespace {
System::L10N::LibraryRegistrant registrant("libvelkorjava_cadcaeprep");
}  // namespace
