// Host texts: one owner from the moment the library holds one.
#pragma once

#include <exception>

#include "bridge/fault_guard.hpp"
#include "velkor/compiler.hpp"
#include "velkor/contract/host_services.hpp"

namespace velkor::bridge {

// Frees its text exactly once: when it goes out of scope, or, when a fault
// skips its destructor, through the guard it registered with.
class ScopedText {
public:
    explicit ScopedText(TEXT_s* text) : ScopedText(text, HoldText(text)) {}
    ScopedText(JNIEnv* env, jstring string) : ScopedText(Velkor::ORVJni::ToText(env, string)) {}
    ScopedText(const ScopedText&) = delete;
    ScopedText& operator=(const ScopedText&) = delete;
    // A bridge exception from FreeText reaches the body's catch, except while
    // another exception is already unwinding the body: then it is dropped
    // rather than ending the process. Counted from construction: a text
    // made while unwinding is destroyed with the count still raised.
    // Inline on every path, so that the compiler sees all that changes it.
    VELKOR_FORCE_INLINE ~ScopedText() noexcept(false) {
        try {
            release();
        } catch (...) {
            if (std::uncaught_exceptions() <= unwinding_) throw;
        }
    }

    TEXT_s* get() const { return text_; }

    // The slot, never null while the text is held, says whether it is.
    void release() {
        const TextSlot slot = slot_;
        if (slot == nullptr) return;
        slot_ = nullptr;
        UnholdText(slot);
        Velkor::ORVJni::FreeText(text_);
    }

private:
    ScopedText(TEXT_s* text, TextHold hold) : text_(text), slot_(hold.slot), unwinding_(hold.uncaught) {}

    TEXT_s* text_;
    TextSlot slot_;
    int unwinding_;
};

// A text received from an operation: copied into a Java string, then freed,
// also when the copy ends by a bridge exception.
inline jstring TakeTextAsString(JNIEnv* env, TEXT_s* text) {
    ScopedText owner(text);
    return Velkor::ORVJni::ToString(env, text);
}

}  // namespace velkor::bridge
