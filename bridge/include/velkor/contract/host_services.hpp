// What this library uses of the host's three libraries, and nothing more.
// Any host layer that implements these declarations can stand behind the library.
#pragma once

#include <jni.h>

#if defined(_WIN32)
// Exported by the host's DLLs (built with VELKOR_HOST_EXPORTS), imported by
// everyone else: a DLL without explicit exports exports everything.
#if defined(VELKOR_HOST_EXPORTS)
#define VELKOR_HOST_API __declspec(dllexport)
#else
#define VELKOR_HOST_API __declspec(dllimport)
#endif
#else
// The library is built with hidden visibility; these symbols live in the host.
#define VELKOR_HOST_API __attribute__((visibility("default")))
#endif

struct TEXT_s;

// Fault filter of the automation interface library. Verdicts: 1 run the
// handler, 0 continue the search, -1 resume execution.
extern "C" VELKOR_HOST_API int ORV_wnt_jni_exception(int code, void* exception_information);

namespace Velkor {

class VELKOR_HOST_API ORVJni {
public:
    struct JavaResult {
        jvalue value;
    };
    struct ORVException {
        int code;
    };
    using DeferredFunction = jvalue (*)(JNIEnv*, jobject, const jvalue*);
    using IteratorFunction = int (*)(unsigned int, unsigned int*, void*);

    static bool isInMainThread();
    static void StartCall();
    static JavaResult RunAsDeferred(JNIEnv*, DeferredFunction, jobject, const jvalue*);
    static void ThrowVelkException(JNIEnv*, int);
    static void HandleUnknownNativeException(JNIEnv*);
    static void* GetOMTaggedObjectOfObject(JNIEnv*, jobject);
    static unsigned int GetTagOfObject(JNIEnv*, jobject);
    static jobject GetRemotingProtocol(JNIEnv*, jobject);
    static jobject GetObjectOfTag(JNIEnv*, jobject protocol, int tag);
    static jobject GetObjectOfOMTaggedObject(JNIEnv*, jobject protocol, const void*);
    static TEXT_s* ToText(JNIEnv*, jstring);
    static jstring ToString(JNIEnv*, const TEXT_s*);
    static void FreeText(TEXT_s*);
    static jobject ToEnum(JNIEnv*, const char* class_path, int);
    static int GetEnumValue(JNIEnv*, jobject);
    static double GetDoubleStructElem(JNIEnv*, jobject, const char* field);
    static void SetDoubleStructElem(JNIEnv*, jobject, const char* field, double);
    static bool CycleOverIterator(JNIEnv*, jobject self, jobject argument, IteratorFunction);
};

}  // namespace Velkor

namespace ORV {

class VELKOR_HOST_API ClassInitializer {
public:
    static void* GetJournalledInterface(const char* name);
    static void* GetUnjournalledInterface(const char* name);
    static int CheckUniqueID(unsigned int reported, unsigned int expected, const char* name);
};

}  // namespace ORV

namespace System::L10N {

class VELKOR_HOST_API LibraryRegistrant {
public:
    explicit LibraryRegistrant(const char* module_name);

private:
    void* state_[2];
};

}  // namespace System::L10N
