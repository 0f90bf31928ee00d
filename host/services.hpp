// The rules of the ORVJni services, written once and kept in libvelkorhost
// beside the state they read: a service of the utility library crosses into
// it once, and each check is a load with its refusal out of line.
#pragma once

#include <jni.h>

#include <string>

namespace velkor::host {

// The host is started: its Java classes are found and its main thread serves.
bool HostStarted();
// Why the host serves no call, in the one wording of every such refusal:
// "the host has stopped" once its main thread stopped, else "the host is not
// started", then with `how_to_start` the call that starts it, for the Java
// program that forgot it.
std::string NotStartedMessage(bool how_to_start = false);

// Throws ORVJni::ORVException with the code, the message recorded as the
// refusal of this thread.
[[noreturn]] void RefuseService(int code, std::string message);

// Performs a failure armed for the named ORVJni service, if any.
void Inject(const char* service);

// kHostNotStarted unless the host is started.
void RequireStarted();
// kHostNotStarted unless the host is started, then kOffMainThread (counted)
// off its main thread.
void RequireMainThread(const char* service);

// The tag a Java object carries: kHostNotStarted unless started, kNullObject
// for null, kNotAHostObject for an object that is no velkor.HostObject.
unsigned TagOf(JNIEnv* env, jobject object);

// ORVJni::StartCall: the rules above, the thread's last refusal message
// cleared (so that an old one is never taken for this call's), the call counted.
void StartCall();

// ORVJni::GetOMTaggedObjectOfObject: null for null; kUnknownHandle for a tag
// that names no host object.
void* OMTaggedObjectOf(JNIEnv* env, jobject object);

}  // namespace velkor::host
