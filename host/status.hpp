// Status codes of the host and of its bridge, and the message that goes with
// the last refusal on a thread.
#pragma once

#include <string>

namespace velkor::host::status {

// What the host's operations refuse (returned as status codes).
inline constexpr int kBadDimension = 1101;      // not a positive finite number
inline constexpr int kTubeRadii = 1102;         // inner radius not below outer radius
inline constexpr int kBadName = 1103;           // empty or null name
inline constexpr int kDuplicateName = 1104;     // a section of that name exists
inline constexpr int kUnknownHandle = 1105;     // no host object behind a handle
inline constexpr int kWrongKind = 1106;         // a host object of another kind, or none
inline constexpr int kBeamExists = 1107;        // the curve has an idealized beam already
inline constexpr int kBadValue = 1108;          // a non-finite offset, a zero vector, a bad outline
inline constexpr int kBadAxis = 1109;           // an axis value with no constant
inline constexpr int kNullText = 1110;          // a null text where a text is required
inline constexpr int kOffMainThread = 1111;     // a host operation entered off the main thread

// What the bridge reports by ORVException or CheckUniqueID.
inline constexpr int kHostNotStarted = 1201;
inline constexpr int kNullEnum = 1202;
inline constexpr int kEnumOutOfRange = 1203;
inline constexpr int kNotAnEnum = 1204;
inline constexpr int kNotAHostObject = 1205;
inline constexpr int kNullObject = 1206;
inline constexpr int kWrongUniqueId = 1207;
inline constexpr int kEscapedException = 1208;
inline constexpr int kJavaFailure = 1209;

// A null argument, named by its kind until ThrowVelkException raises it as
// NullPointerException: never a VelkException.
inline constexpr int kNullArgument = 1210;

// Records the message of a refusal on this thread and returns the code.
int Refuse(int code, std::string message);

// The message recorded for this code on this thread (cleared on reading), or
// a fixed text for the code when none was recorded.
std::string TakeMessage(int code);

// Forgets the recorded message of this thread.
void ClearMessage();

}  // namespace velkor::host::status
