// The texts a guarded body holds, kept by its guard: a taken fault skips
// the destructors that would free them.
#pragma once

struct TEXT_s;

namespace velkor::bridge::detail {

struct HeldTexts {
    static constexpr int kCapacity = 4;
    TEXT_s* texts[kCapacity];
    int held = 0;

    int Hold(TEXT_s* text) {
        if (held == kCapacity) return -1;
        texts[held] = text;
        return held++;
    }

    // Texts are mostly let go in the reverse order of holding: the last one
    // only shortens the list.
    void Unhold(int slot) {
        if (slot < 0) return;
        if (slot + 1 != held) {
            texts[slot] = nullptr;
            return;
        }
        held = slot;
        while (held > 0 && texts[held - 1] == nullptr) --held;
    }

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
