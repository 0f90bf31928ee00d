/*
 * Keeps the code and message of the last refusal of each thread, so that a refusing function can
 * return a plain int while its text waits for whoever reports it. Refuse overwrites what was
 * there, TakeMessage hands the text out once and only for the matching code, else a fixed
 * sentence, and ClearMessage drops a leftover. The flag and the record change together, and the
 * text must be taken on the thread that refused.
 */
#include "host/status.hpp"

#include "velkor/compiler.hpp"

namespace velkor::host::status {
namespace {

struct Recorded {
    int code = 0;
    std::string message;
};
thread_local Recorded t_last;
// Whether t_last holds anything: every host call clears the message, and this
// flag, unlike t_last (a string, global-dynamic), is one load.
VELKOR_TLS_INITIAL_EXEC thread_local bool t_recorded = false;

// Gives null for a code without a sentence, kNullArgument among them; TakeMessage then builds
// "host status 1210" from the number.
const char* FixedMessage(int code) {
    switch (code) {
        case kBadDimension: return "a dimension must be a positive finite number";
        case kTubeRadii: return "the inner radius of a tube must be below its outer radius";
        case kBadName: return "a name must not be empty or null";
        case kDuplicateName: return "a section of that name exists already";
        case kUnknownHandle: return "no host object behind the handle";
        case kWrongKind: return "a host object of another kind was given";
        case kBeamExists: return "the curve has an idealized beam already";
        case kBadValue: return "the value is not accepted by the host";
        case kBadAxis: return "no orientation axis has that value";
        case kNullText: return "a text must not be null";
        case kOffMainThread: return "host operation called off the host main thread";
        case kHostNotStarted: return "the host is not started";
        case kNullEnum: return "an enum constant must not be null";
        case kEnumOutOfRange: return "no enum constant has that value";
        case kNotAnEnum: return "the object is not an enum constant";
        case kNotAHostObject: return "the object is not a host object";
        case kNullObject: return "a host object must not be null";
        case kWrongUniqueId: return "the interface reports another unique ID than expected";
        case kEscapedException: return "an exception escaped a call on the host main thread";
        case kJavaFailure: return "a Java call made by the bridge failed";
        default: return nullptr;
    }
}

}  // namespace

int Refuse(int code, std::string message) {
    t_last.code = code;
    t_last.message = std::move(message);
    t_recorded = true;
    return code;
}

std::string TakeMessage(int code) {
    // A record for another code stays in place: after a refusal with kBadName, asking for kBadAxis
    // gives the fixed text and the name's message can still be taken.
    if (t_last.code == code && !t_last.message.empty()) {
        std::string message = std::move(t_last.message);
        // A moved-from string has no specified content, so the whole record is reset.
        t_last = Recorded{};
        t_recorded = false;
        return message;
    }
    const char* fixed = FixedMessage(code);
    return fixed != nullptr ? fixed : "host status " + std::to_string(code);
}

namespace {

// Out of line, so that a call that finds nothing recorded saves no registers
// for it.
VELKOR_NO_INLINE void ForgetMessage() {
    t_last = Recorded{};
    t_recorded = false;
}

}  // namespace

void ClearMessage() {
    if (t_recorded) [[unlikely]] ForgetMessage();
}

}  // namespace velkor::host::status
