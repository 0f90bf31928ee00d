#include "host/call_shape.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "host/code_lookup.hpp"
#include "host/java_ids.hpp"

namespace velkor::host {
namespace {

// Insert-only table of re-entry thunks whose kind was established (each
// native method has its own thunk). Two threads racing on a miss both learn it.
struct KindEntry {
    std::atomic<const void*> thunk{nullptr};
    std::atomic<std::uint64_t> shape{0};  // Pack() of the shape; 0 while being learnt
    std::atomic<const char*> method{nullptr};  // kept for the process, for stall reports
};

std::uint64_t Pack(const CallShape& shape) {
    return static_cast<std::uint64_t>(shape.result) | std::uint64_t{shape.arguments} << 8 |
           std::uint64_t{shape.references} << 32;
}

CallShape Unpack(std::uint64_t bits) {
    return {static_cast<ResultKind>(bits & 0xFF), static_cast<unsigned>(bits >> 8 & 0xFF),
            static_cast<std::uint32_t>(bits >> 32)};
}
std::array<KindEntry, 512> g_kinds;

std::size_t HomeOf(const void* thunk) {
    auto bits = reinterpret_cast<std::uintptr_t>(thunk);
    return static_cast<std::size_t>((bits >> 3) * 0x9E3779B97F4A7C15ull >> 55) % g_kinds.size();
}

// The shape from the method's descriptor: one mark per argument, a reference
// for an object or array, and the result's kind.
CallShape Classify(jvmtiEnv* jvmti, jmethodID method) {
    char* signature = nullptr;
    if (jvmti->GetMethodName(method, nullptr, &signature, nullptr) != JVMTI_ERROR_NONE || signature == nullptr) {
        return {};
    }
    const std::string_view s(signature);
    CallShape shape;
    std::size_t i = s.starts_with('(') ? 1 : s.size();
    bool readable = i < s.size();
    while (readable && i < s.size() && s[i] != ')') {
        bool reference = false;
        while (i < s.size() && s[i] == '[') {
            reference = true;
            ++i;
        }
        if (i < s.size() && s[i] == 'L') {
            reference = true;
            i = s.find(';', i);
            if (i == std::string_view::npos) break;
        }
        if (i >= s.size() || shape.arguments == kMostArguments) {
            readable = false;
            break;
        }
        if (reference) shape.references |= std::uint32_t{1} << shape.arguments;
        ++shape.arguments;
        ++i;
    }
    readable = readable && i + 1 < s.size() && s[i] == ')';
    const char result = readable ? s[i + 1] : '\0';
    jvmti->Deallocate(reinterpret_cast<unsigned char*>(signature));
    if (!readable) return {};
    shape.result = result == 'L' || result == '[' ? ResultKind::kObject : ResultKind::kPrimitive;
    return shape;
}

}  // namespace

namespace {

// The package of the library's classes, in JNI's internal form: the one
// place its name is written.
constexpr std::string_view kPackage = "velkor/cadcaeprep";
// How JNI writes "_impl_" between an interface's name and a method's.
constexpr std::string_view kMangledImpl = "_1impl_";

// "Java_velkor_cadcaeprep_", with which every export of a native method begins.
const std::string& ExportPrefix() {
    static const std::string prefix = JniShortName(kPackage, "");
    return prefix;
}

void AppendMangled(std::string& out, std::string_view modified_utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < modified_utf8.size();) {
        const auto byte = static_cast<unsigned char>(modified_utf8[i]);
        unsigned unit = byte;
        std::size_t length = 1;
        if ((byte & 0xE0) == 0xC0 && i + 1 < modified_utf8.size()) {
            unit = (byte & 0x1Fu) << 6 | (static_cast<unsigned char>(modified_utf8[i + 1]) & 0x3Fu);
            length = 2;
        } else if ((byte & 0xF0) == 0xE0 && i + 2 < modified_utf8.size()) {
            unit = (byte & 0x0Fu) << 12 | (static_cast<unsigned char>(modified_utf8[i + 1]) & 0x3Fu) << 6 |
                   (static_cast<unsigned char>(modified_utf8[i + 2]) & 0x3Fu);
            length = 3;
        }
        i += length;
        if ((unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z') || (unit >= '0' && unit <= '9')) {
            out += static_cast<char>(unit);
        } else if (unit == '/') {
            out += '_';
        } else if (unit == '_') {
            out += "_1";
        } else if (unit == ';') {
            out += "_2";
        } else if (unit == '[') {
            out += "_3";
        } else {
            out += "_0";
            for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
        }
    }
}

// The shape of the native method of cls whose short name is `symbol`, if cls
// declares it, and its name as Java spells it.
CallShape ShapeDeclaredIn(jvmtiEnv* jvmti, jclass cls, std::string_view symbol, std::string& method) {
    char* signature = nullptr;
    if (jvmti->GetClassSignature(cls, &signature, nullptr) != JVMTI_ERROR_NONE || signature == nullptr) {
        return {};
    }
    const std::string_view class_signature(signature);
    std::string prefix, class_name;
    if (class_signature.size() > 2 && class_signature.front() == 'L' && class_signature.back() == ';') {
        class_name = class_signature.substr(1, class_signature.size() - 2);
        prefix = JniShortName(class_name, "");
    }
    jvmti->Deallocate(reinterpret_cast<unsigned char*>(signature));
    if (prefix.empty() || !symbol.starts_with(prefix)) return {};
    jint count = 0;
    jmethodID* methods = nullptr;
    if (jvmti->GetClassMethods(cls, &count, &methods) != JVMTI_ERROR_NONE) return {};
    CallShape shape;
    for (jint i = 0; i < count && shape.result == ResultKind::kUnknown; ++i) {
        jint modifiers = 0;
        char* name = nullptr;
        if (jvmti->GetMethodModifiers(methods[i], &modifiers) != JVMTI_ERROR_NONE || (modifiers & 0x0100) == 0 ||
            jvmti->GetMethodName(methods[i], &name, nullptr, nullptr) != JVMTI_ERROR_NONE) {
            continue;
        }
        std::string mangled;
        AppendMangled(mangled, name);
        if (symbol.substr(prefix.size()) == mangled) {
            shape = Classify(jvmti, methods[i]);
            method = class_name + "." + name;
            std::replace(method.begin(), method.end(), '/', '.');
        }
        jvmti->Deallocate(reinterpret_cast<unsigned char*>(name));
    }
    jvmti->Deallocate(reinterpret_cast<unsigned char*>(methods));
    return shape;
}

CallShape Learn(JNIEnv* env, const void* thunk, const void* caller, jobject self, std::string& why,
                std::string& method) {
    jvmtiEnv* jvmti = Java().jvmti;
    if (jvmti == nullptr) {
        why = "the JVM offers no JVMTI to read the method's descriptor";
        return {};
    }
    const std::string symbol = ExportOnStack(thunk, caller, ExportPrefix());
    if (symbol.empty()) {
        why = "no exported function of the library made the call";
        return {};
    }
    // The class comes from self, not from a name: no class loader is asked,
    // and a caller with no Java frame is served the same way.
    CallShape shape;
    jclass cls = self != nullptr ? env->GetObjectClass(self) : nullptr;
    while (cls != nullptr && shape.result == ResultKind::kUnknown) {
        shape = ShapeDeclaredIn(jvmti, cls, symbol, method);
        jclass super = shape.result == ResultKind::kUnknown ? env->GetSuperclass(cls) : nullptr;
        env->DeleteLocalRef(cls);
        cls = super;
    }
    if (cls != nullptr) env->DeleteLocalRef(cls);
    if (shape.result == ResultKind::kUnknown) why = symbol + " was called on an object whose class does not declare it";
    return shape;
}

}  // namespace

std::string JniShortName(std::string_view class_name, std::string_view method) {
    std::string name = "Java_";
    AppendMangled(name, class_name);
    name += '_';
    AppendMangled(name, method);
    return name;
}

CallShape ShapeOfDeferredCall(JNIEnv* env, const void* thunk, const void* caller, jobject self, std::string& why,
                              const char*& method) {
    // A name learnt but not kept (a lost race, a full table) is told by its
    // kind only: the name must outlive the call.
    method = "a native method of the library";
    std::string learnt;
    const std::size_t start = HomeOf(thunk);
    for (std::size_t i = 0; i < g_kinds.size(); ++i) {
        KindEntry& entry = g_kinds[(start + i) % g_kinds.size()];
        const void* held = entry.thunk.load(std::memory_order_acquire);
        if (held == thunk) {
            const std::uint64_t bits = entry.shape.load(std::memory_order_acquire);
            if (bits == 0) return Learn(env, thunk, caller, self, why, learnt);
            method = entry.method.load(std::memory_order_relaxed);
            return Unpack(bits);
        }
        if (held == nullptr) {
            const CallShape shape = Learn(env, thunk, caller, self, why, learnt);
            if (shape.result == ResultKind::kUnknown) return shape;
            if (entry.thunk.compare_exchange_strong(held, thunk)) {
                method = (new std::string(learnt))->c_str();
                entry.method.store(method, std::memory_order_relaxed);
                entry.shape.store(Pack(shape), std::memory_order_release);
                return shape;
            }
            if (held == thunk) return shape;
        }
    }
    return Learn(env, thunk, caller, self, why, learnt);
}

std::string NativeMethod::ClassName() const { return std::string(kPackage) + "/" + interface_name + "_impl"; }

NativeMethod NativeMethodOnStack(const void* caller) {
    const std::string& prefix = ExportPrefix();
    const std::string symbol = ExportOnStack(caller, caller, prefix);
    const std::size_t impl = symbol.find(kMangledImpl);
    if (impl == std::string::npos) return {};
    NativeMethod found{symbol.substr(prefix.size(), impl - prefix.size()), {}};
    // JNI writes '_' in a name as "_1" ("_1find_1next").
    for (std::size_t at = impl + kMangledImpl.size(); at < symbol.size(); ++at) {
        found.method += symbol[at];
        if (symbol[at] == '_' && at + 1 < symbol.size() && symbol[at + 1] == '1') ++at;
    }
    return found;
}

NativeMethod NativeMethodOfThunk(const void* thunk) {
    const char* known = thunk != nullptr ? MethodOfThunk(thunk) : nullptr;
    if (known == nullptr) return {};
    // "velkor.cadcaeprep.IdealizedBeam_impl.setOffsetStart"
    const std::string_view name = known;
    const std::size_t dot = name.rfind('.');
    const std::size_t impl = name.rfind("_impl.");
    const std::size_t package = name.rfind('.', impl);
    if (dot == std::string_view::npos || impl == std::string_view::npos || package == std::string_view::npos) return {};
    return {std::string(name.substr(package + 1, impl - package - 1)), std::string(name.substr(dot + 1))};
}

const char* MethodOfThunk(const void* thunk) {
    const std::size_t start = HomeOf(thunk);
    for (std::size_t i = 0; i < g_kinds.size(); ++i) {
        const KindEntry& entry = g_kinds[(start + i) % g_kinds.size()];
        const void* held = entry.thunk.load(std::memory_order_acquire);
        if (held == nullptr) return nullptr;
        if (held == thunk) return entry.shape.load(std::memory_order_acquire) != 0 ? entry.method.load() : nullptr;
    }
    return nullptr;
}

}  // namespace velkor::host
