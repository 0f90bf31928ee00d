// The steps after a taken fault that both Windows guards share: freeing the
// body's held texts and raising the Java exception, neither of which may let
// a fault or an exception reach the caller. Included by the guard sources
// alone, which are built with __try.
#pragma once

#include <windows.h>

#include "velkor/contract/host_services.hpp"
#include "bridge/held_texts.hpp"
#include "velkor/compiler.hpp"

namespace velkor::bridge::detail {

VELKOR_NO_INLINE inline void FreeTextQuietly(TEXT_s* text) {
    try {
        Velkor::ORVJni::FreeText(text);
    } catch (...) {
    }
}

// Each text under a guard of its own: a FreeText that faults or throws here
// must not reach the caller either.
inline void FreeHeldTexts(HeldTexts& texts) {
    while (TEXT_s* text = texts.Take()) {
        __try {
            FreeTextQuietly(text);
        } __except (EXCEPTION_EXECUTE_HANDLER) {
        }
    }
}

// Whatever the last step of a taken fault throws must not leave the
// exported function.
inline void RaiseFault(JNIEnv* env) {
    try {
        Velkor::ORVJni::HandleUnknownNativeException(env);
    } catch (...) {
    }
}

}  // namespace velkor::bridge::detail
