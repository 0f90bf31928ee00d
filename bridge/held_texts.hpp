// The texts a guarded body holds, kept by its guard: a taken fault skips
// the destructors that would free them.
#pragma once

#include <cstddef>

struct TEXT_s;

namespace velkor::bridge::detail {

struct HeldTexts {
    static constexpr std::size_t kCapacity = 4;
    std::size_t held = 0;
    TEXT_s* texts[kCapacity];

    // Where the text is held until Unhold; `spare`, which no fault frees,
    // when it could not be. Slots let go are taken back only when none is
    // left at the end, so that letting go is one store.
    TEXT_s** Hold(TEXT_s* text, TEXT_s** spare) {
        if (held == kCapacity) {
            while (held > 0 && texts[held - 1] == nullptr) --held;
            if (held == kCapacity) return spare;
        }
        texts[held] = text;
        return &texts[held++];
    }

    static void Unhold(TEXT_s** slot) { *slot = nullptr; }

    // The last held text, taken off the list; null when none is left.
    TEXT_s* Take() {
        while (held > 0) {
            TEXT_s* text = texts[--held];
            texts[held] = nullptr;
            if (text != nullptr) return text;
        }
        return nullptr;
    }
};

}  // namespace velkor::bridge::detail
