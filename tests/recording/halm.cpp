// The recording system services library: counts the registrants constructed.
#include "recording/recording.hpp"

namespace System::L10N {

LibraryRegistrant::LibraryRegistrant(const char* module_name) : state_{} {
    rec::NoteRegistrant(module_name);
    state_[0] = this;
}

}  // namespace System::L10N
