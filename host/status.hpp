// Status codes of the host and of its bridge, and the message that goes with
// the last refusal on a thread.
#pragma once

#include <string>

// The codes themselves are VelkException's named constants, documented there
// once; javac -h writes them into this header.
#include "velkor_VelkException.h"

namespace velkor::host::status {

// What the host's operations refuse (returned as status codes).
inline constexpr int kBadDimension = velkor_VelkException_BAD_DIMENSION;
inline constexpr int kTubeRadii = velkor_VelkException_TUBE_RADII;
inline constexpr int kBadName = velkor_VelkException_BAD_NAME;
inline constexpr int kDuplicateName = velkor_VelkException_DUPLICATE_NAME;
inline constexpr int kUnknownHandle = velkor_VelkException_UNKNOWN_HANDLE;
inline constexpr int kWrongKind = velkor_VelkException_WRONG_KIND;
inline constexpr int kBeamExists = velkor_VelkException_BEAM_EXISTS;
inline constexpr int kBadValue = velkor_VelkException_BAD_VALUE;
inline constexpr int kBadAxis = velkor_VelkException_BAD_AXIS;
inline constexpr int kNullText = velkor_VelkException_NULL_TEXT;
inline constexpr int kOffMainThread = velkor_VelkException_OFF_MAIN_THREAD;

// What the bridge reports by ORVException or CheckUniqueID.
inline constexpr int kHostNotStarted = velkor_VelkException_HOST_NOT_STARTED;
inline constexpr int kNullEnum = velkor_VelkException_NULL_ENUM;
inline constexpr int kEnumOutOfRange = velkor_VelkException_ENUM_OUT_OF_RANGE;
inline constexpr int kNotAnEnum = velkor_VelkException_NOT_AN_ENUM;
inline constexpr int kNotAHostObject = velkor_VelkException_NOT_A_HOST_OBJECT;
inline constexpr int kNullObject = velkor_VelkException_NULL_OBJECT;
inline constexpr int kWrongUniqueId = velkor_VelkException_WRONG_UNIQUE_ID;
inline constexpr int kEscapedException = velkor_VelkException_ESCAPED_EXCEPTION;
inline constexpr int kJavaFailure = velkor_VelkException_JAVA_FAILURE;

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
