// The recording system services library: counts the registrants constructed.
#include "tests/native/recording/recording.hpp"

namespace System::L10N {

LibraryRegistrant::LibraryRegistrant(const char* module_name) : state_{nullptr, nullptr} {
    rec::NoteRegistrant(module_name);
}

}  // namespace System::L10N
