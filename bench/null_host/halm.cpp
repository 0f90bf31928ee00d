/*
 * Supplies a registrant constructor that ignores its string and value-initializes state_.
 */
#include "velkor/contract/host_services.hpp"

namespace System::L10N {

LibraryRegistrant::LibraryRegistrant(const char*) : state_{} {}

}  // namespace System::L10N
