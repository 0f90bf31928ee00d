// Host text: a Java string kept as its UTF-16 code units, so that every
// string (unpaired surrogates and embedded NULs included) comes back exactly.
#pragma once

#include <jni.h>

#include <string>
#include <string_view>

struct TEXT_s {
    bool null = false;  // made from a null Java string
    std::u16string units;
};

namespace velkor::host {

// Every TEXT_s is made and destroyed here, so that the texts alive can be counted.
TEXT_s* NewText(std::u16string units, bool null = false);
void DeleteText(TEXT_s* text);

// For messages and the operation log only; invalid UTF-16 becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

// The one reader of a Java string (not null): its UTF-16 code units. False,
// the JVM's exception cleared, when the string could not be read.
inline bool ReadJavaString(JNIEnv* env, jstring string, std::u16string& units) {
    const jsize length = env->GetStringLength(string);
    units.assign(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(string, 0, length, reinterpret_cast<jchar*>(units.data()));
    if (!env->ExceptionCheck()) return true;
    env->ExceptionClear();
    return false;
}
// For names and messages: "" for a null string or one that cannot be read.
std::string Utf8Of(JNIEnv* env, jstring string);
jstring NewJavaString(JNIEnv* env, std::string_view utf8);

// The text as a quoted, escaped ASCII literal, for the operation log.
std::string Quoted(const TEXT_s* text);

}  // namespace velkor::host
