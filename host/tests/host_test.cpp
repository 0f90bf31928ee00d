// The host layer without a JVM: the model's rules, the published interfaces,
// the unique ID check, the fault filter's verdicts, injected failures and the
// hand-over to the main thread (on a fake JavaVM).
#include <gtest/gtest.h>
#include <ucontext.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>

#include <cmath>
#include <csignal>
#include <limits>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "velkor/contract/beams.hpp"
#include "velkor/contract/fault_record.hpp"
#include "velkor/contract/host_services.hpp"
#include "velkor/contract/sections.hpp"
#include "host/call_shape.hpp"
#include "host/control.hpp"
#include "host/fault_memory.hpp"
#include "host/interfaces.hpp"
#include "host/java_ids.hpp"
#include "host/main_thread.hpp"
#include "host/model.hpp"
#include "host/status.hpp"
#include "host/text.hpp"

namespace velkor::host {
namespace {

// Builds a text that is not null, even from an empty string; tests that need a null text set the
// flag themselves.
TEXT_s Text(const char* utf8) { return TEXT_s{false, FromUtf8(utf8)}; }

// Gives each test a fresh model with two sections, a curve, a material and a beam on that curve,
// so that refusals such as a duplicate name or a second beam have something to collide with. The
// pointers are the model's own objects.
struct ModelFixture : ::testing::Test {
    Model model;
    Section* box = nullptr;
    Section* tube = nullptr;
    Beam* beam = nullptr;
    Material* steel = nullptr;
    Curve* curve = nullptr;

    void SetUp() override {
        const TEXT_s box_name = Text("box"), tube_name = Text("tube");
        // The tube's second value is its inner radius: 2 and 1 keep it below the outer one, as the
        // rule demands, where the refusal table below tries 1 and 1.5.
        const double box_dims[] = {4, 3, 0.5, 0.25}, tube_dims[] = {2, 1};
        ASSERT_EQ(0, model.AddSection(Shape::kBox, &box_name, box_dims, 0, &box));
        ASSERT_EQ(0, model.AddSection(Shape::kTube, &tube_name, tube_dims, 0, &tube));
        const std::u16string c = u"c", m = u"S355";
        ASSERT_EQ(0, model.AddCurve(&c, {0, 0, 0}, {1, 0, 0}, &curve));
        ASSERT_EQ(0, model.AddMaterial(&m, &steel));
        // The beam is added by the curve's tag, so the curve has to exist first. A failed
        // assertion in SetUp skips the test body, which would otherwise use null pointers.
        ASSERT_EQ(0, model.AddBeam(curve->tag, &beam));
    }

    // The whole model as text, to show a refusal changed nothing.
    std::string Snapshot() const {
        // Sections and beams are written field by field. A field added to either has to be added
        // here too, or a refusal that altered it would go unnoticed.
        std::string text;
        for (const Section* s : model.Sections()) {
            text += ToUtf8(s->name) + ":" + std::to_string(s->sketch);
            for (double d : s->dims) text.append(" ").append(std::to_string(d));
            text += "\n";
        }
        for (const Beam* b : model.Beams()) {
            text += std::to_string(b->curve) + " " + std::to_string(b->material) + " " +
                    (b->section ? ToUtf8(b->section->name) : "-") + " " + ToUtf8(b->prefix) + " " +
                    std::to_string(b->offset_start[0]) + " " + std::to_string(b->xoffset_end) + " " +
                    std::to_string(b->orientation.vector[0]) + " " + std::to_string(b->orientation.axis) + "\n";
        }
        return text;
    }
};

// One forbidden action, run on the fixture, with the status it must return. The message is a
// fragment to be found within the full text, which may also hold names, tags or addresses.
struct Refusal {
    const char* what;
    std::function<int(ModelFixture&)> action;
    int code;
    const char* message;
};

// All cases share one fixture. That works because each must leave the model as it found it, which
// the loop checks, so no case depends on those before it.
TEST_F(ModelFixture, RefusalsCarryTheirCodeAndMessageAndChangeNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Refusal refusals[] = {
        {"negative dimension", [](ModelFixture& f) { TEXT_s n = Text("r"); const double d[] = {-1};
            Section* s; return f.model.AddSection(Shape::kRod, &n, d, 0, &s); }, status::kBadDimension,
         "dimension r of rod section 'r' must be a positive finite number, got -1"},
        {"NaN dimension on edit", [nan](ModelFixture& f) { const double d[] = {1, nan, 1, 1};
            // NaN compares false with every number, so a check written only as "not above zero is
            // bad" in the form d <= 0 would let it through.
            return f.model.EditSection(*f.box, d); }, status::kBadDimension, "dimension h of box section 'box'"},
        {"tube inside out", [](ModelFixture& f) { const double d[] = {1, 1.5};
            return f.model.EditSection(*f.tube, d); }, status::kTubeRadii, "inner radius ri 1.5 of tube section"},
        {"null name", [](ModelFixture& f) { TEXT_s n{true, {}}; const double d[] = {1};
            Section* s; return f.model.AddSection(Shape::kRod, &n, d, 0, &s); }, status::kBadName, "empty, blank or null"},
        {"empty name", [](ModelFixture& f) { TEXT_s n = Text(""); const double d[] = {1, 1};
            Section* s; return f.model.AddSection(Shape::kBar, &n, d, 0, &s); }, status::kBadName, "empty, blank or null"},
        {"duplicate name", [](ModelFixture& f) { TEXT_s n = Text("box"); const double d[] = {1};
            Section* s; return f.model.AddSection(Shape::kRod, &n, d, 0, &s); }, status::kDuplicateName,
         "named 'box' exists already"},
        {"sketch section without sketch", [](ModelFixture& f) { TEXT_s n = Text("k");
            // The missing sketch is refused as a null argument of kind "object", not with a
            // sentence: this is the word ThrowVelkException recognises and turns into a
            // NullPointerException.
            Section* s; return f.model.AddSection(Shape::kSketch, &n, {}, 0, &s); }, status::kNullArgument,
         "object"},
        {"second beam on a curve", [](ModelFixture& f) { Beam* b; return f.model.AddBeam(f.curve->tag, &b); },
         status::kBeamExists, "has an idealized beam already"},
        {"unknown curve", [](ModelFixture& f) { Beam* b; return f.model.AddBeam(99999, &b); },
         status::kUnknownHandle, "no host object has tag 99999"},
        {"material as curve", [](ModelFixture& f) { Beam* b; return f.model.FindBeam(f.steel->tag, &b); },
         status::kWrongKind, "is a material, not a curve"},
        {"curve as material", [](ModelFixture& f) { return f.model.SetMaterial(*f.beam, f.curve->tag); },
         status::kWrongKind, "is a curve, not a material"},
        {"beam as section", [](ModelFixture& f) { return f.model.SetSection(*f.beam, HandleOf(f.beam)); },
         status::kWrongKind, "not a beam section"},
        {"stale section handle", [](ModelFixture& f) { static int elsewhere;
            // The address of a static is valid memory but was never given out as a handle, so the
            // refusal shows that handles are looked up.
            return f.model.SetSection(*f.beam, &elsewhere); }, status::kUnknownHandle, "no host object at"},
        {"null prefix", [](ModelFixture& f) { TEXT_s p{true, {}}; return f.model.SetPrefix(*f.beam, &p); },
         status::kNullText, "must not be null"},
        {"infinite offset", [](ModelFixture& f) { const double xy[] = {0, INFINITY};
            // The start offset is passed back unchanged, so only the infinite end value can cause
            // the refusal.
            return f.model.SetOffset(*f.beam, f.beam->offset_start, xy); }, status::kBadValue, "got (0, inf)"},
        {"zero orientation", [](ModelFixture& f) { const double v[] = {0, 0, 0};
            return f.model.SetOrientation(*f.beam, v, 0, 0, 0); }, status::kBadValue, "not zero"},
        {"axis without constant", [](ModelFixture& f) { const double v[] = {0, 1, 0};
            return f.model.SetOrientation(*f.beam, v, 2, 0, 0); }, status::kBadAxis, "value 2"},
        {"wrong manager tag", [](ModelFixture& f) { return f.model.CheckManager(kSectionCollectionTag); },
         status::kUnknownHandle, "not the idealized beam manager"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        // Taken anew for each case, so that a difference is blamed on the action that made it.
        const std::string before = Snapshot();
        EXPECT_EQ(r.code, r.action(*this));
        // Taking the message also clears it, so the text of one case cannot satisfy the next.
        EXPECT_NE(std::string::npos, status::TakeMessage(r.code).find(r.message));
        EXPECT_EQ(before, Snapshot());
    }
}

// Absence is a normal answer here: status 0 and a null result. A tag that names no curve at all is
// refused, as the table above shows.
TEST_F(ModelFixture, FindingAMissingSectionOrBeamGivesNullWithoutRefusal) {
    TEXT_s missing = Text("missing"), present = Text("box");
    // Starts as a real section, so the null expected below proves that the lookup wrote its result
    // and did not merely leave it.
    Section* found = box;
    EXPECT_EQ(0, model.FindSection(&missing, &found));
    EXPECT_EQ(nullptr, found);
    EXPECT_EQ(0, model.FindSection(&present, &found));
    EXPECT_EQ(box, found);
    const std::u16string name = u"bare";
    Curve* bare = nullptr;
    ASSERT_EQ(0, model.AddCurve(&name, {0, 0, 0}, {0, 1, 0}, &bare));
    // Preset to the fixture's beam for the same reason: a curve without a beam must overwrite it
    // with null.
    Beam* none = beam;
    EXPECT_EQ(0, model.FindBeam(bare->tag, &none));
    EXPECT_EQ(nullptr, none);
}

// Material and section are set first, so that clearing them, by tag 0 and by a null handle, is a
// visible change.
TEST_F(ModelFixture, SetterOfNullClearsAndHandlesResolveBothWays) {
    ASSERT_EQ(0, model.SetMaterial(*beam, steel->tag));
    ASSERT_EQ(0, model.SetSection(*beam, HandleOf(box)));
    EXPECT_EQ(box, model.Find(box->tag));
    EXPECT_EQ(box, model.Find(HandleOf(box)));
    // The cast picks the overload that takes a handle, the same one that found the box through
    // HandleOf a line earlier.
    EXPECT_EQ(nullptr, model.Find(static_cast<const void*>(box))) << "an address is no handle";
    EXPECT_EQ(0, model.SetMaterial(*beam, 0));
    EXPECT_EQ(0, model.SetSection(*beam, nullptr));
    EXPECT_EQ(0u, beam->material);
    EXPECT_EQ(nullptr, beam->section);
    // A section's kind code is the section base plus its shape, so every shape has its own code;
    // the tube stands for the rule.
    EXPECT_EQ(static_cast<int>(Kind::kSectionBase) + static_cast<int>(Shape::kTube), tube->KindCode());
}

namespace contract = velkor::contract;
// The names and unique IDs as the contract headers state them. The test below holds the host to
// this table, so an interface added to the contract needs a row here to be checked.
constexpr contract::Interface kPublished[] = {
    contract::BeamSectionBar::kInterface,         contract::BeamSectionBox::kInterface,
    contract::BeamSectionChan::kInterface,        contract::BeamSectionHexa::kInterface,
    contract::BeamSectionI::kInterface,           contract::BeamSectionL::kInterface,
    contract::BeamSectionRod::kInterface,         contract::BeamSectionSketch::kInterface,
    contract::BeamSectionTube::kInterface,        contract::BeamSectionT::kInterface,
    contract::IBeamSectionCollection::kInterface, contract::IBeamSection::kInterface,
    contract::IdealizedBeamCollection::kInterface, contract::IdealizedBeamManager::kInterface,
    contract::IdealizedBeam::kInterface,
};

// Slot 0 of an interface's function table reports the unique ID and takes the interface itself as
// its argument. Operations follow it; slot 1 of BeamSectionBar is w, which later tests call.
unsigned ReportedId(void* iface) {
    auto* object = static_cast<InterfaceObject*>(iface);
    return reinterpret_cast<unsigned (*)(void*)>(object->table[0])(iface);
}

TEST(Interfaces, AllFifteenArePublishedWithTheirUniqueIds) {
    for (auto [name, id] : kPublished) {
        SCOPED_TRACE(name);
        void* iface = ORV::ClassInitializer::GetJournalledInterface(name);
        ASSERT_NE(nullptr, iface);
        // The journalled and the unjournalled lookup must give the same interface.
        EXPECT_EQ(iface, ORV::ClassInitializer::GetUnjournalledInterface(name));
        EXPECT_EQ(id, ReportedId(iface));
        EXPECT_EQ(0, ORV::ClassInitializer::CheckUniqueID(ReportedId(iface), id, name));
    }
    // An unknown name gives null and no exception, so a caller has to test the pointer.
    EXPECT_EQ(nullptr, ORV::ClassInitializer::GetJournalledInterface("Velkor.CADCAEPrep.Nothing"));
}

TEST(Interfaces, AWrongUniqueIdFailsTheCheckWithAMessage) {
    const char* name = "Velkor.CADCAEPrep.BeamSectionL";
    void* iface = ORV::ClassInitializer::GetJournalledInterface(name);
    SetWrongUniqueId(name, true);
    const unsigned reported = ReportedId(iface);
    // Switched back before anything is checked: the setting belongs to the shared interface and
    // would spoil other tests.
    SetWrongUniqueId(name, false);
    // The wrong ID is the complement of the true one: 0x4AF46441 with every bit turned over is
    // 0xB50B9BBE, the number in the message below.
    EXPECT_EQ(~0x4AF46441u, reported);
    EXPECT_EQ(status::kWrongUniqueId, ORV::ClassInitializer::CheckUniqueID(reported, 0x4AF46441u, name));
    EXPECT_EQ("interface Velkor.CADCAEPrep.BeamSectionL reports unique ID 0xB50B9BBE, expected 0x4AF46441",
              status::TakeMessage(status::kWrongUniqueId));
    EXPECT_EQ(0x4AF46441u, ReportedId(iface));
}

TEST(Interfaces, AnOperationEnteredOffTheMainThreadIsRefusedAndCounted) {
    auto* bar = static_cast<InterfaceObject*>(ORV::ClassInitializer::GetJournalledInterface(
        "Velkor.CADCAEPrep.BeamSectionBar"));
    using Read = int (*)(void*, void*, double*);
    const long before = counters().off_main_operations.load();
    // A value the operation would not produce by itself; finding 42 afterwards shows that the
    // refusal left the output alone.
    double w = 42;
    // The test runs on its own thread, not the host's. The null object is not reached: the thread
    // is checked first, otherwise the status would be kUnknownHandle, as a later test gets on the
    // main thread.
    EXPECT_EQ(status::kOffMainThread, reinterpret_cast<Read>(bar->table[1])(bar, nullptr, &w));
    EXPECT_EQ(42, w);
    // Counters are shared by the whole process, so tests compare differences and not totals.
    EXPECT_EQ(before + 1, counters().off_main_operations.load());
    EXPECT_NE(std::string::npos, status::TakeMessage(status::kOffMainThread).find("BeamSectionBar.w"));
}

TEST(FaultFilter, AcceptsFaultsAndThrownExceptionsOnly) {
    siginfo_t info{};
    // Without a signal context there is no instruction address to judge by, so these verdicts rest
    // on the signal number.
    velkor::bridge::FaultRecord record{SIGSEGV, &info, nullptr};
    for (int accepted : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        record.signal = accepted;
        EXPECT_EQ(1, ORV_wnt_jni_exception(accepted, &record)) << accepted;
        EXPECT_EQ(accepted, LastFaultSignal());
    }
    for (int other : {SIGINT, SIGTERM, SIGABRT, SIGUSR1}) {
        EXPECT_EQ(0, ORV_wnt_jni_exception(other, &record)) << other;
    }
    try {
        throw std::out_of_range("index 7");
    } catch (...) {
        // Called inside the handler because the description below needs the exception that is
        // being handled; there is no signal record for it.
        EXPECT_EQ(1, ORV_wnt_jni_exception(velkor::bridge::kThrownExceptionCode, nullptr));
    }
    // A C++ exception is no signal, so the number left by the loops above must be gone.
    EXPECT_EQ(0, LastFaultSignal());
    EXPECT_EQ("C++ exception caught in a host call: std::out_of_range: index 7", DescribeLastFault());
}

// Must stay a real function with an address in this executable; the empty assembly statement keeps
// its body from being treated as having no effect.
__attribute__((noinline)) void StandInForTheJvm() { asm volatile(""); }

// The JVM's code stands here as this test's own executable; a context whose
// instruction lies in it is declined, one elsewhere accepted.
TEST(FaultFilter, DeclinesAFaultWhoseInstructionLiesInTheJvm) {
    ucontext_t context{};
    siginfo_t info{};
    velkor::bridge::FaultRecord record{SIGSEGV, &info, &context};
    // Puts an address in the context's program counter and asks for the verdict: 1 accepts the
    // fault, 0 declines it. The register's name depends on the processor.
    auto at = [&](const void* pc) {
#if defined(__x86_64__)
        context.uc_mcontext.gregs[REG_RIP] = static_cast<greg_t>(reinterpret_cast<std::uintptr_t>(pc));
#elif defined(__aarch64__)
        context.uc_mcontext.pc = reinterpret_cast<std::uintptr_t>(pc);
#else
#error "the program counter of this processor's signal context"
#endif
        return ORV_wnt_jni_exception(SIGSEGV, &record);
    };
    // Accepted at first, since no code is known as the JVM's yet; the same address is declined
    // once it has been remembered.
    EXPECT_EQ(1, at(reinterpret_cast<const void*>(&StandInForTheJvm)));
    RememberJvmCode(reinterpret_cast<const void*>(&StandInForTheJvm));
    EXPECT_EQ(0, at(reinterpret_cast<const void*>(&StandInForTheJvm)));
    EXPECT_EQ(1, at(reinterpret_cast<const void*>(&ORV_wnt_jni_exception)));
    // Also puts the process-wide setting back, so that later tests do not have faults in this
    // executable declined.
    RememberJvmCode(nullptr);  // no library holds it: nothing counts as the JVM's
    EXPECT_EQ(1, at(reinterpret_cast<const void*>(&StandInForTheJvm)));
}

// A failure armed with count 2 gives 77 twice and then 0. Asking for "edit" in between names
// another operation and uses up nothing.
TEST(Injection, ArmedFailuresHitTheNamedOperationForTheirCount) {
    Arm("Velkor.CADCAEPrep.BeamSectionRod", "r", Fault::kStatus, 77, 2);
    EXPECT_EQ(0, Injected("Velkor.CADCAEPrep.BeamSectionRod", "edit"));
    EXPECT_EQ(77, Injected("Velkor.CADCAEPrep.BeamSectionRod", "r"));
    EXPECT_EQ(77, Injected("Velkor.CADCAEPrep.BeamSectionRod", "r"));
    EXPECT_EQ(0, Injected("Velkor.CADCAEPrep.BeamSectionRod", "r"));

    // The kind decides how the failure shows: kStatus is returned, kOrvException is thrown with
    // its code, kRuntimeError is thrown as a std::runtime_error.
    Arm("ORVJni", "ToText", Fault::kOrvException, 88, 1);
    try {
        Injected("ORVJni", "ToText");
        ADD_FAILURE() << "no exception";
    } catch (const Velkor::ORVJni::ORVException& e) {
        EXPECT_EQ(88, e.code);
    }
    // A count of -1 does not run out, so the failure repeats until it is disarmed.
    Arm("ORVJni", "ToString", Fault::kRuntimeError, 5, -1);
    EXPECT_THROW(Injected("ORVJni", "ToString"), std::runtime_error);
    EXPECT_THROW(Injected("ORVJni", "ToString"), std::runtime_error);
    // A null name disarms everything, which also keeps this failure from reaching later tests.
    DisarmAll(nullptr);
    EXPECT_EQ(0, Injected("ORVJni", "ToString"));
}

// The deferred call's kind is found by matching these names against the
// library's exports, so every escape must come out as the JVM binds it.
TEST(JniShortName, EscapesAsTheJvmBindsNatives) {
    struct Case {
        const char* class_name;
        const char* method;
        const char* expected;
    };
    // JNI turns "/" into "_", "_" into "_1", ";" into "_2" and "[" into "_3"; any other character
    // outside ASCII letters and digits becomes "_0" and four lower-case hex digits, so "$" is
    // "_00024". The last case needs UTF-8 decoded first: the two bytes of its class name are one
    // character, U+00E9, giving "_000e9".
    const Case cases[] = {
        {"velkor/cadcaeprep/BeamSectionBar_impl", "w", "Java_velkor_cadcaeprep_BeamSectionBar_1impl_w"},
        {"velkor/cadcaeprep/IBeamSectionCollection_impl", "_find_next",
         "Java_velkor_cadcaeprep_IBeamSectionCollection_1impl__1find_1next"},
        {"p/A$B", "m;[", "Java_p_A_00024B_m_2_3"},
        {"p/\xc3\xa9", "\xe2\x82\xac", "Java_p__000e9__020ac"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, JniShortName(c.class_name, c.method)) << c.class_name;
}

TEST(Text, ConversionsKeepEveryCodePoint) {
    // Covers one to four bytes in UTF-8. The last character takes two UTF-16 units, which have to
    // be joined into a single four-byte sequence and split again on the way back.
    const std::u16string units = u"Tr\u00e4ger \u6881 \U0001F600";
    EXPECT_EQ(units, FromUtf8(ToUtf8(units)));
    EXPECT_EQ("Tr\xc3\xa4ger \xe6\xa2\x81 \xf0\x9f\x98\x80", ToUtf8(units));
    // The length 5 is given because the literal contains a zero, at which the constructor would
    // otherwise stop. The last unit is half of a surrogate pair, which has no UTF-8 form.
    const TEXT_s odd{false, std::u16string(u"a\0\"b\xD800", 5)};
    EXPECT_EQ("\"a\\u0000\\u0022b\\uD800\"", Quoted(&odd));
    const TEXT_s null{true, {}};
    // Written without quotation marks, which tells a null text from one that reads "null".
    EXPECT_EQ("null", Quoted(&null));
}

TEST(Text, EveryTextMadeIsCountedUntilFreed) {
    const long before = counters().texts_alive.load();
    TEXT_s* text = NewText(u"x");
    EXPECT_EQ(before + 1, counters().texts_alive.load());
    Velkor::ORVJni::FreeText(text);
    // Freeing null is allowed and must not lower the count, which the last check would show.
    Velkor::ORVJni::FreeText(nullptr);
    EXPECT_EQ(before, counters().texts_alive.load());
}

// The main thread needs only GetJavaVM, AttachCurrentThreadAsDaemon and GetEnv.
JNIInvokeInterface_ g_invoke{};
// A JavaVM and a JNIEnv are each a pointer to a table of functions. Entries that are not filled in
// stay null, so a JNI call the fakes do not provide crashes at once instead of passing quietly.
JavaVM g_vm{&g_invoke};
JNINativeInterface_ g_native{};
JNIEnv g_env{&g_native};

// May be called repeatedly, as it fills the same tables with the same functions. Every thread gets
// the one g_env, which lets a task check that it was handed the attached environment.
JNIEnv* FakeEnv() {
    g_native.GetJavaVM = [](JNIEnv*, JavaVM** vm) -> jint {
        *vm = &g_vm;
        return JNI_OK;
    };
    g_invoke.AttachCurrentThreadAsDaemon = [](JavaVM*, void** env, void*) -> jint {
        *env = &g_env;
        return JNI_OK;
    };
    g_invoke.GetEnv = [](JavaVM*, void** env, jint) -> jint {
        *env = &g_env;
        return JNI_OK;
    };
    return &g_env;
}

// A Java object of this fake: whether it is a velkor.HostObject, and its tag.
struct FakeObject {
    // Read by the fake IsInstanceOf, whatever class it is asked about.
    bool host_object;
    jint tag;
};

// The handle is the address of the C++ object, which therefore has to outlive every call that uses
// it.
jobject Fake(FakeObject& object) { return reinterpret_cast<jobject>(&object); }

// Enough of JNI for the host to find its Java classes, and to read a fake
// object's class test and tag.
JNIEnv* FakeJavaEnv() {
    JNIEnv* env = FakeEnv();
    // Its address stands for every class, field and method ID. They only need to be non-null,
    // since null is how JNI reports a failed lookup.
    static int dummy;
    g_native.FindClass = [](JNIEnv*, const char*) { return reinterpret_cast<jclass>(&dummy); };
    // References are not counted in this fake, so a global reference is the object itself and
    // deleting a local one does nothing.
    g_native.NewGlobalRef = [](JNIEnv*, jobject object) { return object; };
    g_native.DeleteLocalRef = [](JNIEnv*, jobject) {};
    g_native.GetFieldID = [](JNIEnv*, jclass, const char*, const char*) { return reinterpret_cast<jfieldID>(&dummy); };
    g_native.GetMethodID = [](JNIEnv*, jclass, const char*, const char*) {
        return reinterpret_cast<jmethodID>(&dummy);
    };
    g_native.IsInstanceOf = [](JNIEnv*, jobject object, jclass) -> jboolean {
        return reinterpret_cast<FakeObject*>(object)->host_object;
    };
    g_native.GetIntField = [](JNIEnv*, jobject object, jfieldID) { return reinterpret_cast<FakeObject*>(object)->tag; };
    g_invoke.GetEnv = [](JavaVM*, void** env, jint version) -> jint {
        // JVMTI versions carry these bits and JNI ones, such as 0x00010008, do not. Without the
        // test a request for the JVMTI interface would be given a JNIEnv.
        if ((version & 0x30000000) == 0x30000000) return JNI_EVERSION;  // no JVMTI
        *env = &g_env;
        return JNI_OK;
    };
    return env;
}

// Runs `call` on the host main thread and returns its status.
template <class Call>
int OnMain(Call call) {
    // Stays -1 if the main thread does not run the task, a value no status expected here has.
    int status = -1;
    auto task = [&] { status = call(); };
    // Run takes a plain function pointer, so the lambda captures nothing and reaches the task
    // through the context. The task may live on this stack because Run returns only after it has
    // run.
    MainThread::Run([](void* context, JNIEnv*) { (*static_cast<decltype(task)*>(context))(); }, &task);
    return status;
}

// The code of the ORVException a service throws, or 0.
template <class Call>
int Refused(Call call) {
    // Only ORVException is turned into a code; any other exception passes through and fails the
    // test.
    try {
        call();
        return 0;
    } catch (const Velkor::ORVJni::ORVException& e) {
        return e.code;
    }
}

TEST(MainThread, SixteenThreadsHandTheirTasksOverAndNoneIsLost) {
    // The main thread is shared by the whole process and stays up between tests. Each test starts
    // it for itself, so it can also run alone.
    ASSERT_TRUE(MainThread::Start(FakeEnv()));
    ASSERT_TRUE(MainThread::Start(FakeEnv())) << "a second start is a no-op";
    EXPECT_FALSE(MainThread::IsCurrent());

    struct Task {
        long* counter;  // touched on the main thread only, without a lock
        bool on_main = false;
        JNIEnv* env = nullptr;
    };
    // A plain long on purpose: if two tasks ever ran at the same time, increments could be lost
    // and the total would fall short.
    long counter = 0;
    constexpr int kThreads = 16, kTasks = 2000;
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kTasks; ++i) {
                Task task{&counter};
                MainThread::Run([](void* context, JNIEnv* env) {
                    auto* task = static_cast<Task*>(context);
                    ++*task->counter;
                    task->on_main = MainThread::IsCurrent();
                    task->env = env;
                }, &task);
                // Reads the task without a lock, relying on Run to return only when the task is
                // done and its writes are visible.
                if (!task.on_main || task.env != &g_env) wrong.fetch_add(1);
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(0, wrong.load());
    // 16 threads with 2000 tasks each make 32000.
    EXPECT_EQ(kThreads * kTasks, counter);
}

// Each thread's slot is freed when it exits and taken by a later thread;
// none is lost on the way.
TEST(MainThread, ThreadsThatComeAndGoEachGetTheirCallsRun) {
    ASSERT_TRUE(MainThread::Start(FakeEnv()));
    long counter = 0;  // touched on the main thread only
    constexpr int kWaves = 40, kThreads = 8, kTasks = 50;
    for (int wave = 0; wave < kWaves; ++wave) {
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&] {
                for (int i = 0; i < kTasks; ++i) {
                    MainThread::Run([](void* context, JNIEnv*) { ++*static_cast<long*>(context); }, &counter);
                }
            });
        }
        // Joined inside the wave, so its threads have exited before the next wave starts and their
        // slots can be taken again. 40 waves of 8 threads make 320 threads and, with 50 tasks
        // each, 16000 calls.
        for (auto& t : threads) t.join();
    }
    EXPECT_EQ(kWaves * kThreads * kTasks, counter);
}

// Enough callers to outnumber the turns on any machine.
int ManyCallers() { return 4 * static_cast<int>(std::max(1u, std::thread::hardware_concurrency())) + 8; }

// Holds the main thread in a task of another thread's until released.
class BusyMainThread {
public:
    BusyMainThread()
        : thread_([this] {
              MainThread::Run([](void* context, JNIEnv*) {
                  auto& release = *static_cast<std::atomic<bool>*>(context);
                  while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }, &release_);
          }) {}
    // Also covers a test that leaves early: destroying a std::thread that can still be joined ends
    // the process, and the main thread would stay in its loop.
    ~BusyMainThread() { Release(); }
    void Release() {
        release_.store(true);
        // Release runs twice when a test calls it before the destructor does, so the second time
        // there is nothing to join.
        if (thread_.joinable()) thread_.join();
    }

private:
    // Declared before the thread because members are built in this order: the thread reads the
    // flag as soon as it starts.
    std::atomic<bool> release_{false};
    std::thread thread_;
};

// Callers beyond the turns wait for one asleep. Callers that make one call
// each while the main thread is busy, and then stay without calling, hold
// their turns: the idle main thread takes them back for the others.
TEST(MainThread, CallersWaitingForATurnGetItFromCallersThatStopCalling) {
    ASSERT_TRUE(MainThread::Start(FakeEnv()));
    // Without the stall report's timed sleep, which would wake them after it.
    MainThread::ReportStallsAfter(std::chrono::milliseconds(0));
    const int callers = ManyCallers();
    BusyMainThread busy;
    long counter = 0;  // touched on the main thread only
    std::atomic<int> returned{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < callers; ++t) {
        threads.emplace_back([&] {
            // The one call each caller makes. It cannot finish before the release, so the callers
            // pile up behind the busy task and those beyond the turns have to wait.
            MainThread::Run([](void* context, JNIEnv*) { ++*static_cast<long*>(context); }, &counter);
            returned.fetch_add(1);
            // Alive, and holding a turn if it had one, until every call has run.
            while (returned.load() < callers) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }
    // Long enough for every caller to have given up spinning and yielding.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    busy.Release();
    // A caller that never got its turn would leave this join hanging, so a fault here shows as a
    // test that does not end.
    for (auto& t : threads) t.join();
    // Puts stall reports back in force for the tests that follow.
    MainThread::ReportStallsAfter(std::chrono::seconds(10));
    EXPECT_EQ(callers, returned.load());
    EXPECT_EQ(callers, counter);
}

// Holders that never stop calling still pass their turns on: every caller
// gets its calls run while the others keep calling.
TEST(MainThread, CallersThatNeverStopCallingPassTheirTurnsOn) {
    ASSERT_TRUE(MainThread::Start(FakeEnv()));
    const int callers = ManyCallers();
    constexpr int kCalls = 20;
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < callers; ++t) {
        threads.emplace_back([&] {
            // The loop goes on past a caller's own 20 calls, so that turns have to be passed on by
            // threads that are still busy calling and not by ones that fell idle.
            for (int n = 1; !stop.load(); ++n) {
                MainThread::Run([](void*, JNIEnv*) {}, nullptr);
                // Each caller adds itself once, at its 20th call, and the one that brings the
                // count to the number of callers ends the loop for all.
                if (n == kCalls && done.fetch_add(1) + 1 == callers) stop.store(true);
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(callers, done.load());
}

// Stops the main thread while callers wait for a turn behind a busy one, and
// the holders stay without calling: 0 when every call has run or been refused
// and none is left waiting.
int StopWithCallersWaiting() {
    // 2 tells a main thread that did not start from 1, a wrong count at the end.
    if (!MainThread::Start(FakeEnv())) return 2;
    MainThread::ReportStallsAfter(std::chrono::milliseconds(0));
    BusyMainThread busy;
    const int callers = ManyCallers();
    long counter = 0;  // touched on the main thread only
    std::atomic<int> ran{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < callers; ++t) {
        threads.emplace_back([&] {
            // Run gives true when the task ran and false when it was refused because of the stop.
            const bool done = MainThread::Run([](void* c, JNIEnv*) { ++*static_cast<long*>(c); }, &counter);
            (done ? ran : refused).fetch_add(1);
            // Holding its turn, if it had one, until every call has ended.
            while (ran + refused < callers) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Stopped while the busy task still holds the main thread. Stop therefore must not wait for
    // that task, which ends only with the release on the next line.
    MainThread::Stop();
    busy.Release();
    for (auto& t : threads) t.join();
    // The counter has to equal the calls reported as run: a task that ran but was reported as
    // refused, or the reverse, fails here.
    return ran + refused == callers && counter == ran && MainThread::Stopped() ? 0 : 1;
}

// A stop releases callers waiting for a turn. In a process of its own, as the
// stop is for good.
TEST(MainThreadDeathTest, AStopReleasesCallersWaitingForATurn) {
    // In this style the child starts the test program afresh and does not fork a process that
    // already has a main thread and other threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(StopWithCallersWaiting()), ::testing::ExitedWithCode(0), "");
}

TEST(MainThread, ATaskOnTheMainThreadRunsNestedTasksAtOnce) {
    ASSERT_TRUE(MainThread::Start(FakeEnv()));
    int depth = 0;
    MainThread::Run([](void* context, JNIEnv*) {
        auto* depth = static_cast<int*>(context);
        *depth = 1;
        // Were the inner task queued, the main thread would wait for itself for ever. It runs at
        // once, so its 2 replaces the 1 before the outer task returns.
        MainThread::Run([](void* inner, JNIEnv*) { *static_cast<int*>(inner) = 2; }, depth);
    }, &depth);
    EXPECT_EQ(2, depth);
}

// The rules of an operation in their order: logged, refused off the main
// thread (not counted, its armed failure kept), counted, then injected; the
// log and an armed failure each act while in force, whatever the other does.
TEST(MainThread, AnOperationIsLoggedRefusedCountedAndInjectedInThatOrder) {
    ASSERT_TRUE(MainThread::Start(FakeEnv()));
    const char* bar = "Velkor.CADCAEPrep.BeamSectionBar";
    auto* iface = static_cast<InterfaceObject*>(ORV::ClassInitializer::GetJournalledInterface(bar));
    using Read = int (*)(void*, void*, double*);
    // Calls w with a null object: past all the rules the body itself refuses it with
    // kUnknownHandle, which marks that the body was reached.
    const auto w = [iface] {
        double out = 0;
        return reinterpret_cast<Read>(iface->table[1])(iface, nullptr, &out);
    };
    const long off_main = counters().off_main_operations.load(), operations = counters().host_operations.load();

    StartLog();
    Arm(bar, "w", Fault::kStatus, 61, 1);
    // The failure is armed for one use, and the 61 on the next line shows that this refused call
    // did not spend it.
    EXPECT_EQ(status::kOffMainThread, w());
    EXPECT_EQ(61, OnMain(w));
    EXPECT_EQ(status::kUnknownHandle, OnMain(w)) << "the body runs once the failure is spent";
    const std::vector<LogEntry> log = StopLog();
    // All three calls are logged, the refused one included, since logging comes first. Only two
    // count as operations below: the one that failed as armed and the one that reached the body.
    ASSERT_EQ(3u, log.size());
    EXPECT_EQ(bar, log[0].iface);
    EXPECT_EQ("w", log[0].operation);
    EXPECT_EQ("null", log[1].arguments);
    EXPECT_FALSE(log[0].main_thread);
    EXPECT_TRUE(log[1].main_thread && log[2].main_thread);
    EXPECT_EQ(off_main + 1, counters().off_main_operations.load());
    EXPECT_EQ(operations + 2, counters().host_operations.load());

    // Armed without a limit while no log runs; the log is then started before disarming, so each
    // of the two is seen to work without the other.
    Arm(bar, "w", Fault::kStatus, 62, -1);
    EXPECT_EQ(62, OnMain(w)) << "armed, not logged";
    StartLog();
    DisarmAll(nullptr);
    EXPECT_EQ(status::kUnknownHandle, OnMain(w)) << "logged, disarmed";
    EXPECT_EQ(1u, StopLog().size());
}

// StartCall and GetOMTaggedObjectOfObject: an armed failure first, then
// "not started", then "off the main thread" (counted); on the main thread the
// call is counted and an old refusal message forgotten, and a handle is
// refused only for what it reads.
TEST(MainThread, TheCallServicesRefuseInTheirOrder) {
    using Velkor::ORVJni;
    JNIEnv* env = FakeJavaEnv();
    // Three objects for three answers: a host object with a tag the model knows, an object of
    // another class, and a host object whose tag names nothing.
    FakeObject manager{true, static_cast<jint>(kManagerTag)}, stranger{false, 1}, unknown{true, 99999};
    auto start = [] { ORVJni::StartCall(); };
    auto handle = [env, &manager] { ORVJni::GetOMTaggedObjectOfObject(env, Fake(manager)); };

    Arm("ORVJni", "StartCall", Fault::kOrvException, 88, 1);
    EXPECT_EQ(88, Refused(start));
    // HostStarted needs both the main thread and the Java classes. InitJava has not been called,
    // so this holds even when an earlier test has started the main thread.
    EXPECT_EQ(status::kHostNotStarted, Refused(start));
    EXPECT_EQ(status::kHostNotStarted, Refused(handle));

    ASSERT_TRUE(MainThread::Start(env));
    EXPECT_EQ(status::kHostNotStarted, Refused(start)) << "the Java classes are not found yet";
    // From here on the classes count as found for the rest of the process, so the refusals as not
    // started had to be tested before.
    ASSERT_TRUE(InitJava(env));
    const long off_main = counters().off_main_operations.load();
    EXPECT_EQ(status::kOffMainThread, Refused(start));
    EXPECT_EQ("ORVJni::StartCall called off the host main thread", status::TakeMessage(status::kOffMainThread));
    EXPECT_EQ(status::kOffMainThread, Refused(handle));
    EXPECT_EQ(off_main + 2, counters().off_main_operations.load());

    const long started = counters().calls_started.load();
    std::string left;
    EXPECT_EQ(0, OnMain([&] {
        // Recorded, cleared and read back within one task, because messages belong to a thread and
        // StartCall clears only those of the main thread.
        status::Refuse(status::kBadName, "an old message");
        const int refused = Refused(start);
        left = status::TakeMessage(status::kBadName);
        return refused;
    }));
    // The fixed sentence for kBadName shows that nothing was recorded any more; otherwise "an old
    // message" would have come back.
    EXPECT_EQ("a name must not be empty or null", left) << "the old message is forgotten";
    EXPECT_EQ(started + 1, counters().calls_started.load());

    struct Case {
        const char* what;
        jobject object;
        int code;
    };
    const Case cases[] = {
        {"null", nullptr, 0},
        {"the manager", Fake(manager), 0},
        {"no host object", Fake(stranger), status::kNotAHostObject},
        {"a tag with nothing behind it", Fake(unknown), status::kUnknownHandle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as its own address, which is neither null nor a handle, so both expected results
        // prove that the service returned something.
        void* found = &found;
        EXPECT_EQ(c.code, OnMain([&] {
            return Refused([&] { found = ORVJni::GetOMTaggedObjectOfObject(env, c.object); });
        }));
        if (c.code == 0) {
            // Null gives null without a refusal; the manager gives the handle made from its tag.
            EXPECT_EQ(c.object == nullptr ? nullptr : HandleOfTag(kManagerTag), found);
        }
    }
    Arm("ORVJni", "GetOMTaggedObjectOfObject", Fault::kOrvException, 89, 1);
    // Armed on a call that would otherwise succeed, so the 89 can only come from the injected
    // failure.
    EXPECT_EQ(89, OnMain([&] { return Refused(handle); }));
}

}  // namespace
}  // namespace velkor::host
