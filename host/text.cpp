#include "host/text.hpp"

#include <cstdio>

#include "host/control.hpp"

namespace velkor::host {

TEXT_s* NewText(std::u16string units, bool null) {
    auto* text = new TEXT_s{null, std::move(units)};
    counters().texts_alive.fetch_add(1, std::memory_order_relaxed);
    return text;
}

void DeleteText(TEXT_s* text) {
    if (text == nullptr) return;
    delete text;
    counters().texts_alive.fetch_sub(1, std::memory_order_relaxed);
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        char32_t c = 0xFFFD;
        std::size_t length = 1;
        if (byte < 0x80) {
            c = byte;
        } else if ((byte >> 5) == 0x6) {
            length = 2;
        } else if ((byte >> 4) == 0xE) {
            length = 3;
        } else if ((byte >> 3) == 0x1E) {
            length = 4;
        }
        if (length > 1) {
            if (i + length <= text.size()) {
                c = byte & (0x7F >> length);
                for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            } else {
                length = text.size() - i;
            }
        }
        i += length;
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string Utf8Of(JNIEnv* env, jstring string) {
    std::u16string units;
    return string != nullptr && ReadJavaString(env, string, units) ? ToUtf8(units) : std::string();
}

jstring NewJavaString(JNIEnv* env, std::string_view utf8) {
    const std::u16string units = FromUtf8(utf8);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

std::string Quoted(const TEXT_s* text) {
    if (text == nullptr) return "(no text)";
    if (text->null) return "null";
    std::string out = "\"";
    for (char16_t c : text->units) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
            out += escape;
        }
    }
    return out + "\"";
}

}  // namespace velkor::host
