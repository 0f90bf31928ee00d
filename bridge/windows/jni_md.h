/* The machine-dependent part of jni.h for Windows x86-64: exported natives
   are dllexport, so that a DLL's export table holds them and nothing else. */
#ifndef VELKOR_WINDOWS_JNI_MD_H
#define VELKOR_WINDOWS_JNI_MD_H

#define JNIEXPORT __declspec(dllexport)
#define JNIIMPORT __declspec(dllimport)
/* Means nothing on x86-64, where there is one calling convention; kept so
   that a 32-bit build would agree with a JVM. */
#define JNICALL __stdcall

typedef int jint;
typedef long long jlong;
typedef signed char jbyte;

#ifdef __cplusplus
static_assert(sizeof(jint) == 4 && sizeof(jlong) == 8 && sizeof(jbyte) == 1, "JNI's fixed sizes");
#else
_Static_assert(sizeof(jint) == 4 && sizeof(jlong) == 8 && sizeof(jbyte) == 1, "JNI's fixed sizes");
#endif

#endif
