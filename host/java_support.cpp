#include "host/java_support.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "host/code_lookup.hpp"
#include "host/control.hpp"
#include "host/main_thread.hpp"
#include "host/model.hpp"
#include "host/status.hpp"
#include "host/text.hpp"

namespace velkor::host {
namespace {

// Filled by InitJava before g_ready turns true and read without a lock after that, so nothing may
// change it later.
JavaIds g_ids{};
std::atomic<bool> g_ready{false};

}  // namespace

// On failure the result is null and the exception from FindClass stays pending. The global
// reference keeps the class loaded, and with it the field and method IDs taken from it.
jclass Permanent(JNIEnv* env, const char* name) {
    jclass local = env->FindClass(name);
    if (local == nullptr) return nullptr;
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

namespace {

// Insert-only table of re-entry thunks whose kind was established (each
// native method has its own thunk). Two threads racing on a miss both learn it.
struct KindEntry {
    // Goes from null to a thunk once and never back. Probing relies on this: the first null entry
    // shows that a thunk is not further along.
    std::atomic<const void*> thunk{nullptr};
    std::atomic<std::uint64_t> shape{0};  // Pack() of the shape; 0 while being learnt
    std::atomic<const char*> method{nullptr};  // kept for the process, for stall reports
};

// An object result with two arguments, the second a reference, gives 2 | 2 << 8 | 2 << 32, that is
// 0x200000202. A known shape is never 0, since kPrimitive is 1, which leaves 0 free to mean not
// ready.
std::uint64_t Pack(const CallShape& shape) {
    return static_cast<std::uint64_t>(shape.result) | std::uint64_t{shape.arguments} << 8 |
           std::uint64_t{shape.references} << 32;
}

CallShape Unpack(std::uint64_t bits) {
    return {static_cast<ResultKind>(bits & 0xFF), static_cast<unsigned>(bits >> 8 & 0xFF),
            static_cast<std::uint32_t>(bits >> 32)};
}
std::array<KindEntry, 512> g_kinds;

// The top 9 bits of the 64-bit product give 0 to 511, exactly the table's size. Another table size
// needs another shift.
std::size_t Slot(const void* thunk) {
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
        // A seventeenth argument makes the shape unknown instead of cutting it short, and so does
        // a descriptor that ends after a '['.
        if (i >= s.size() || shape.arguments == kMostArguments) {
            readable = false;
            break;
        }
        if (reference) shape.references |= std::uint32_t{1} << shape.arguments;
        ++shape.arguments;
        ++i;
    }
    readable = readable && i + 1 < s.size() && s[i] == ')';
    // Copied out before Deallocate, because s only points into the JVM's buffer.
    const char result = readable ? s[i + 1] : '\0';
    jvmti->Deallocate(reinterpret_cast<unsigned char*>(signature));
    if (!readable) return {};
    // A void method counts as kPrimitive.
    shape.result = result == 'L' || result == '[' ? ResultKind::kObject : ResultKind::kPrimitive;
    return shape;
}

}  // namespace

bool InitJava(JNIEnv* env) {
    if (g_ready.load()) return true;
    JavaIds ids{};
    ids.host_object = Permanent(env, "velkor/HostObject");
    ids.iterator_state = Permanent(env, "velkor/IteratorState");
    ids.enum_base = Permanent(env, "java/lang/Enum");
    ids.velk_exception = Permanent(env, "velkor/VelkException");
    ids.fault_exception = Permanent(env, "velkor/NativeFaultException");
    jclass protocol = env->FindClass("velkor/RemotingProtocol");
    jclass throwable = env->FindClass("java/lang/Throwable");
    if (!ids.host_object || !ids.iterator_state || !ids.enum_base || !ids.velk_exception || !ids.fault_exception ||
        !protocol || !throwable) {
        return false;
    }
    ids.tag = env->GetFieldID(ids.host_object, "tag", "I");
    ids.protocol = env->GetFieldID(ids.host_object, "protocol", "Lvelkor/RemotingProtocol;");
    ids.peer = env->GetMethodID(protocol, "peer", "(II)Lvelkor/HostObject;");
    ids.position = env->GetFieldID(ids.iterator_state, "position", "I");
    ids.current = env->GetFieldID(ids.iterator_state, "current", "Ljava/lang/Object;");
    ids.ordinal = env->GetMethodID(ids.enum_base, "ordinal", "()I");
    ids.velk_init = env->GetMethodID(ids.velk_exception, "<init>", "(ILjava/lang/String;)V");
    ids.fault_init = env->GetMethodID(ids.fault_exception, "<init>",
                                      "(ILjava/lang/String;Ljava/lang/String;JLjava/lang/String;JLjava/lang/String;)V");
    ids.add_suppressed = env->GetMethodID(throwable, "addSuppressed", "(Ljava/lang/Throwable;)V");
    if (!ids.tag || !ids.protocol || !ids.peer || !ids.position || !ids.current || !ids.ordinal || !ids.velk_init ||
        !ids.fault_init || !ids.add_suppressed) {
        return false;
    }
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    if (vm->GetEnv(reinterpret_cast<void**>(&ids.jvmti), JVMTI_VERSION_1_2) != JNI_OK) ids.jvmti = nullptr;
    g_ids = ids;
    g_ready.store(true);
    return true;
}

bool JavaReady() { return g_ready.load(std::memory_order_acquire); }

const JavaIds& Java() { return g_ids; }

// A null result is not counted, and DeleteGlobal skips null, so the two keep the counter in step.
jobject NewGlobal(JNIEnv* env, jobject object) {
    jobject global = env->NewGlobalRef(object);
    if (global != nullptr) counters().global_refs.fetch_add(1, std::memory_order_relaxed);
    return global;
}

// Only for references from NewGlobal: one from Permanent was never counted, and deleting it here
// would leave the counter too low.
void DeleteGlobal(JNIEnv* env, jobject object) {
    if (object == nullptr) return;
    env->DeleteGlobalRef(object);
    counters().global_refs.fetch_sub(1, std::memory_order_relaxed);
}

// Goes through UTF-16 because NewStringUTF expects modified UTF-8, which writes NUL and characters
// above U+FFFF differently from standard UTF-8.
jstring NewJavaString(JNIEnv* env, std::string_view utf8) {
    const std::u16string units = FromUtf8(utf8);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

jobject PeerOf(JNIEnv* env, jobject protocol, const Object& object) {
    return PeerOf(env, protocol, object.KindCode(), object.tag);
}

// The null check comes first because a JNI method call on a null object is undefined. The Java
// method may throw, so the caller must check for a pending exception. A tag above 2147483647
// arrives in Java as a negative int with the same bits.
jobject PeerOf(JNIEnv* env, jobject protocol, int kind_code, unsigned tag) {
    if (protocol == nullptr) {
        ThrowNew(env, "java/lang/NullPointerException", "the remoting protocol is null");
        return nullptr;
    }
    return env->CallObjectMethod(protocol, g_ids.peer, kind_code, static_cast<jint>(tag));
}

namespace {

template <class Make>
void RaiseMade(JNIEnv* env, Make make) {
    jthrowable earlier = env->ExceptionOccurred();
    if (earlier != nullptr) env->ExceptionClear();
    auto raised = static_cast<jthrowable>(make());
    if (raised == nullptr) return;  // the JVM's own failure is pending instead
    if (earlier != nullptr) {
        env->CallVoidMethod(raised, g_ids.add_suppressed, earlier);
        if (env->ExceptionCheck()) return;  // the JVM's own failure is pending instead
    }
    env->Throw(raised);
}

void Raise(JNIEnv* env, jclass cls, jmethodID init, int number, const std::string& message) {
    RaiseMade(env, [&] { return env->NewObject(cls, init, static_cast<jint>(number), NewJavaString(env, message)); });
}

jstring JavaStringOrNull(JNIEnv* env, const std::string& text) {
    return text.empty() ? nullptr : NewJavaString(env, text);
}

}  // namespace

void ThrowVelk(JNIEnv* env, int code, const std::string& message) {
    // After the stop as before the start: the same exception class.
    if (!JavaReady() || (code == status::kHostNotStarted && MainThread::Stopped())) {
        ThrowNew(env, "java/lang/IllegalStateException", message + " (status " + std::to_string(code) + ")");
        return;
    }
    Raise(env, g_ids.velk_exception, g_ids.velk_init, code, message);
}

void ThrowFault(JNIEnv* env, const FaultReport& report) {
    if (!JavaReady()) {
        ThrowNew(env, "java/lang/Error", report.message);
        return;
    }
    const CodeSite& site = report.site;
    const bool in_module = report.located && !site.module.empty();
    RaiseMade(env, [&] {
        return env->NewObject(g_ids.fault_exception, g_ids.fault_init, static_cast<jint>(report.signal),
                              NewJavaString(env, report.message), JavaStringOrNull(env, report.operation),
                              static_cast<jlong>(report.located ? site.address : 0),
                              JavaStringOrNull(env, site.module), static_cast<jlong>(in_module ? site.offset : -1),
                              JavaStringOrNull(env, site.symbol));
    });
}

// Unlike Raise, this drops a pending exception instead of attaching it. It uses none of the cached
// IDs, so it works before InitJava. When the class is not found, the exception from FindClass is
// left pending in place of the wanted one.
void ThrowNew(JNIEnv* env, const char* class_name, const std::string& message) {
    if (env->ExceptionCheck()) env->ExceptionClear();
    jclass cls = env->FindClass(class_name);
    if (cls == nullptr) return;
    env->ThrowNew(cls, message.c_str());
    env->DeleteLocalRef(cls);
}

namespace {

constexpr std::string_view kExportPrefix = "Java_velkor_cadcaeprep_";

// Applies JNI's name mangling to one UTF-16 unit at a time. "a_b/C" becomes "a_1b_C"; the bytes C3
// A9 form unit 0xE9 and become "_000e9". The output is compared with exported symbols, so the
// lower-case digits and the fixed width of four matter.
void AppendMangled(std::string& out, std::string_view modified_utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < modified_utf8.size();) {
        const auto byte = static_cast<unsigned char>(modified_utf8[i]);
        unsigned unit = byte;
        std::size_t length = 1;
        // A lead byte whose following bytes are cut off is taken as a unit of its own, so nothing
        // is read past the end and the loop still advances.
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
    // "Lvelkor/cadcaeprep/A_b;" gives the prefix "Java_velkor_cadcaeprep_A_1b_". An array's
    // signature begins with '[' and leaves the prefix empty, which ends the search.
    if (class_signature.size() > 2 && class_signature.front() == 'L' && class_signature.back() == ';') {
        class_name = class_signature.substr(1, class_signature.size() - 2);
        prefix = JniShortName(class_name, "");
    }
    jvmti->Deallocate(reinterpret_cast<unsigned char*>(signature));
    // Class A also passes this test for a symbol of class A_b, but what follows the prefix then
    // starts with "1b_", and no Java method name starts with a digit.
    if (prefix.empty() || !symbol.starts_with(prefix)) return {};
    jint count = 0;
    jmethodID* methods = nullptr;
    if (jvmti->GetClassMethods(cls, &count, &methods) != JVMTI_ERROR_NONE) return {};
    CallShape shape;
    for (jint i = 0; i < count && shape.result == ResultKind::kUnknown; ++i) {
        jint modifiers = 0;
        char* name = nullptr;
        // 0x0100 is the class file flag ACC_NATIVE. No name has been allocated when this skips a
        // method, so there is nothing to free.
        if (jvmti->GetMethodModifiers(methods[i], &modifiers) != JVMTI_ERROR_NONE || (modifiers & 0x0100) == 0 ||
            jvmti->GetMethodName(methods[i], &name, nullptr, nullptr) != JVMTI_ERROR_NONE) {
            continue;
        }
        std::string mangled;
        AppendMangled(mangled, name);
        // The whole remainder must match, so a native exported under JNI's long name, with "__"
        // and its argument types, stays unknown.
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
    jvmtiEnv* jvmti = g_ids.jvmti;
    if (jvmti == nullptr) {
        why = "the JVM offers no JVMTI to read the method's descriptor";
        return {};
    }
    const std::string symbol = ExportOnStack(thunk, caller, kExportPrefix);
    if (symbol.empty()) {
        why = "no exported function of the library made the call";
        return {};
    }
    // The class comes from self, not from a name: no class loader is asked,
    // and a caller with no Java frame is served the same way.
    CallShape shape;
    jclass cls = self != nullptr ? env->GetObjectClass(self) : nullptr;
    // GetClassMethods lists only what a class itself declares, so an inherited native is found by
    // climbing: if B extends A and A declares it, the second round matches. Each class reference
    // is released on the way up, so a deep hierarchy does not pile up local references.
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

// "velkor/A_b" and "get_x" give "Java_velkor_A_1b_get_1x". With an empty method the name ends in
// the joining underscore, which ShapeDeclaredIn uses as the class's prefix. A dotted class name
// would not work: each dot becomes "_0002e".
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
    const std::size_t start = Slot(thunk);
    // Linear probing from the hashed slot, wrapping round: after 511 comes 0. MethodOfThunk must
    // probe in the same order.
    for (std::size_t i = 0; i < g_kinds.size(); ++i) {
        KindEntry& entry = g_kinds[(start + i) % g_kinds.size()];
        const void* held = entry.thunk.load(std::memory_order_acquire);
        if (held == thunk) {
            const std::uint64_t bits = entry.shape.load(std::memory_order_acquire);
            // Another thread has claimed the entry but not yet published its shape. This call
            // learns the answer for itself instead of waiting, and stores nothing.
            if (bits == 0) return Learn(env, thunk, caller, self, why, learnt);
            method = entry.method.load(std::memory_order_relaxed);
            return Unpack(bits);
        }
        if (held == nullptr) {
            const CallShape shape = Learn(env, thunk, caller, self, why, learnt);
            // An unknown shape claims no entry, so the next call for the thunk tries again.
            if (shape.result == ResultKind::kUnknown) return shape;
            // On failure the exchange puts the winner's thunk into held. If it is the same thunk,
            // the other thread fills the entry; if not, probing goes on and learns the shape again
            // at the next free entry.
            if (entry.thunk.compare_exchange_strong(held, thunk)) {
                // This string is never freed, because the table hands out the pointer for the rest
                // of the process.
                method = (new std::string(learnt))->c_str();
                entry.method.store(method, std::memory_order_relaxed);
                // Stored last, with release order: a reader whose acquire load sees a nonzero
                // shape also sees the method name.
                entry.shape.store(Pack(shape), std::memory_order_release);
                return shape;
            }
            if (held == thunk) return shape;
        }
    }
    return Learn(env, thunk, caller, self, why, learnt);
}

// Only reads the table, without a lock or a JNIEnv. An entry that is claimed but not yet published
// also gives null.
const char* MethodOfThunk(const void* thunk) {
    const std::size_t start = Slot(thunk);
    for (std::size_t i = 0; i < g_kinds.size(); ++i) {
        const KindEntry& entry = g_kinds[(start + i) % g_kinds.size()];
        const void* held = entry.thunk.load(std::memory_order_acquire);
        if (held == nullptr) return nullptr;
        if (held == thunk) return entry.shape.load(std::memory_order_acquire) != 0 ? entry.method.load() : nullptr;
    }
    return nullptr;
}

jobjectArray EnumConstants(JNIEnv* env, const char* class_path) {
    // Keyed by the class the caller resolves, not by its name: a class loader
    // of its own may hold another class of the same name.
    jclass cls = env->FindClass(class_path);
    if (cls == nullptr) {
        env->ExceptionClear();
        return nullptr;
    }
    struct Known {
        jclass cls;
        jobjectArray constants;
    };
    static std::mutex mutex;
    // Entries are never removed and their references never deleted, so an array stays valid after
    // the lock is released.
    static std::vector<Known> known;
    {
        std::lock_guard lock(mutex);
        for (const Known& k : known) {
            // Two references to one class can differ as pointers, so only IsSameObject can compare
            // them.
            if (env->IsSameObject(k.cls, cls)) {
                env->DeleteLocalRef(cls);
                return k.constants;
            }
        }
    }
    // values() runs outside the lock: the enum's initialiser is Java code,
    // which may come back here.
    const std::string signature = std::string("()[L") + class_path + ";";
    // For "velkor/Colour" the signature is "()[Lvelkor/Colour;". A class without such a method
    // gives a null ID and a pending error, which is cleared below.
    jmethodID values = env->GetStaticMethodID(cls, "values", signature.c_str());
    jobject local = values != nullptr ? env->CallStaticObjectMethod(cls, values) : nullptr;
    if (local == nullptr || env->ExceptionCheck()) {
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
        return nullptr;
    }
    std::lock_guard lock(mutex);
    // Another thread may have added the class while the lock was free. Since values() returns a
    // new array at each call, the first one kept wins and this one is dropped.
    for (const Known& k : known) {
        if (env->IsSameObject(k.cls, cls)) {
            env->DeleteLocalRef(local);
            env->DeleteLocalRef(cls);
            return k.constants;
        }
    }
    // These references bypass NewGlobal and its counter. Callers receive the kept reference itself
    // and must not delete it.
    known.push_back({static_cast<jclass>(env->NewGlobalRef(cls)), static_cast<jobjectArray>(env->NewGlobalRef(local))});
    env->DeleteLocalRef(local);
    env->DeleteLocalRef(cls);
    return known.back().constants;
}

}  // namespace velkor::host
