// The conversions where they differ from the shared path: held and received
// texts on every way out, null arguments, pending exceptions, and the record
// builders' early exits.
#include "tests/native/support.hpp"
#include "velkor/contract/beams.hpp"
#include "velkor/contract/sections.hpp"

namespace velkor::test {
namespace {

using velkor::contract::BeamSectionSketch;
using velkor::contract::IBeamSection;
using velkor::contract::IdealizedBeam;
using velkor::contract::IdealizedBeamManager;
using rec::Failure;

class Conversions : public HostTest {};

// getSection holds a text from its first step to its last.
struct WayOut {
    const char* name;
    std::function<void()> script;
    std::vector<std::string> trace;  // after StartCall and ToText(a1)
    // Set where the failure sits in the interface lookup, which is skipped once the interface is
    // cached and so can fail only on a first call.
    bool needs_first_call;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages;
// otherwise it would dump the struct's bytes.
void PrintTo(const WayOut& w, std::ostream* os) { *os << w.name; }

class HeldText : public HostTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(HeldText, IsFreedOnceAndInItsPlace) {
    const Method& m = Find("IdealizedBeamManager_impl", "getSection");
    // Another test may have cached the interface already, and then the scripted lookup failure
    // would never happen. When the helper returns true the case has been dealt with in a separate
    // process, and nothing is left to do here.
    if (GetParam().needs_first_call && RanInAProcessOfItsOwn(Cached(m))) return;
    GetParam().script();
    Call("IdealizedBeamManager_impl", "getSection", {L(rec::Obj("a1"))});
    std::vector<std::string> expected = {"StartCall", "ToText(a1)"};
    expected.insert(expected.end(), GetParam().trace.begin(), GetParam().trace.end());
    // The whole sequence is compared, so the position of FreeText is checked as well as its count
    // below.
    EXPECT_THAT(Steps(), ElementsAreArray(expected));
    EXPECT_EQ(rec::CountOf("FreeText"), 1u);
}

const std::string kSlot = "IdealizedBeamManager[1](tag(self), text(a1), out)";
const std::string kLookUp = "GetObjectOfOMTaggedObject(protocol(self), om(result))";

// The place of FreeText depends on how the method is left. On a normal return, which includes a
// nonzero status, the text is freed last, so status 6 gives ThrowVelkException(6) and then
// FreeText. When a C++ exception leaves the body, unwinding frees the text before the handler
// raises the Java exception, so code 43 gives FreeText and then ThrowVelkException(43). The
// Accessor row starts straight with FreeText because the lookup fails before self's tag is asked
// for, and Steps() does not list the lookup itself.
INSTANTIATE_TEST_SUITE_P(
    Ways, HeldText,
    ::testing::Values(
        WayOut{"Success", [] {},
               {"GetTagOfObject(self)", kSlot, "GetRemotingProtocol(self)", kLookUp, "ExceptionCheck",
                "FreeText(text(a1))"},
               false},
        WayOut{"Status", [] { rec::Slot("IdealizedBeamManager", IdealizedBeamManager::kGetSection).status = 6; },
               {"GetTagOfObject(self)", kSlot, "ThrowVelkException(6)", "FreeText(text(a1))"}, false},
        WayOut{"Accessor", [] { rec::ThrowOn("GetJournalledInterface", 1, 41); },
               {"FreeText(text(a1))", "ThrowVelkException(41)"},
               true},
        WayOut{"GetTagOfObject", [] { rec::ThrowOn("GetTagOfObject", 1, 42); },
               {"GetTagOfObject(self)", "FreeText(text(a1))", "ThrowVelkException(42)"}, false},
        WayOut{"Operation", [] { rec::ThrowOn("IdealizedBeamManager[1]", 1, 43); },
               {"GetTagOfObject(self)", kSlot, "FreeText(text(a1))", "ThrowVelkException(43)"}, false},
        WayOut{"GetObjectOfOMTaggedObject", [] { rec::ThrowOn("GetObjectOfOMTaggedObject", 1, 44); },
               {"GetTagOfObject(self)", kSlot, "GetRemotingProtocol(self)", kLookUp, "FreeText(text(a1))",
                "ThrowVelkException(44)"},
               false},
        WayOut{"PendingAfterLookUp", [] { rec::PendingOn("GetObjectOfOMTaggedObject"); },
               {"GetTagOfObject(self)", kSlot, "GetRemotingProtocol(self)", kLookUp, "ExceptionCheck",
                "FreeText(text(a1))"},
               false}),
    [](const auto& info) { return std::string(info.param.name); });

// The trace for this case is checked in HeldText; here it is the return value. The lookup's result
// is discarded once ExceptionCheck reports something pending.
TEST_F(Conversions, APendingExceptionAfterTheObjectLookUpGivesNull) {
    rec::PendingOn("GetObjectOfOMTaggedObject");
    EXPECT_EQ(Call("IdealizedBeamManager_impl", "getSection", {L(rec::Obj("a1"))}).l, nullptr);
    EXPECT_EQ(rec::CountOf("ThrowVelkException"), 0u) << "the pending exception is left as it is";
}

TEST_F(Conversions, ANullStringAndANullObjectAreHandedOnUnchanged) {
    // A null string gets no special treatment: it goes through ToText like any other, and the slot
    // receives what ToText made of it.
    Call("IdealizedBeamManager_impl", "getSection", {L(nullptr)});
    EXPECT_THAT(Steps(), ::testing::Contains("ToText(null)"));
    EXPECT_THAT(Steps(), ::testing::Contains("IdealizedBeamManager[1](tag(self), text(null), out)"));

    Restart();
    // A null object is different from a null string: the slot gets 0 in its place, and the bridge
    // is not asked for a tag.
    Call("IdealizedBeamManager_impl", "addBeamSectionSketch", {L(rec::Obj("a1")), L(nullptr)});
    EXPECT_THAT(Steps(), ::testing::Contains("IdealizedBeamManager[11](tag(self), text(a1), 0, out)"));
    EXPECT_EQ(rec::CountOf("GetTagOfObject"), 1u) << "only for self";
}

TEST_F(Conversions, TagOrNullGivesZeroForNullWithoutAskingTheBridge) {
    // The slot numbers of the two methods differ, so only the argument part of the slot call is
    // matched. Self's tag is the sole one requested, and the 0 does not stop the method: the
    // result is still looked up as usual.
    for (const char* method : {"addIdealizedBeam", "getIdealizedBeam"}) {
        Restart();
        Call("IdealizedBeamManager_impl", method, {L(nullptr)});
        EXPECT_THAT(Steps(), ElementsAre("StartCall", "GetTagOfObject(self)",
                                         ::testing::HasSubstr("(tag(self), 0, out)"), "GetRemotingProtocol(self)",
                                         kLookUp, "ExceptionCheck"))
            << method;
    }
}

TEST_F(Conversions, AReceivedTextIsFreedBeforeAnORVExceptionFromToStringIsRaised) {
    // Here the text comes from the host as an output, not from ToText, yet it has to be freed by
    // the method all the same.
    rec::Slot("IBeamSection", IBeamSection::kName).outputs = {std::string("I-200")};
    rec::ThrowOn("ToString", 1, 8);
    EXPECT_EQ(Call("IBeamSection_impl", "name").l, nullptr);
    // As with a held text, the free happens during unwinding and so comes before the Java
    // exception is raised.
    EXPECT_THAT(Steps(), ElementsAre("StartCall", "GetOMTaggedObjectOfObject(self)", "IBeamSection[1](om(self), out)",
                                     "ToString(I-200)", "FreeText(I-200)", "ThrowVelkException(8)"));
}

TEST_F(Conversions, NullFromToStringAndToEnumIsReturnedAsIs) {
    rec::NullOn("ToString");
    rec::NullOn("ToEnum");
    EXPECT_EQ(Call("IBeamSection_impl", "name").l, nullptr);
    EXPECT_EQ(Call("IBeamSection_impl", "type").l, nullptr);
    EXPECT_EQ(rec::CountOf("ThrowVelkException"), 0u);
    // There is no Restart() between the two calls, so the counts cover both. The single free
    // belongs to name, whose text is released even though ToString gave null; type receives an
    // integer and has nothing to free.
    EXPECT_EQ(rec::CountOf("FreeText"), 1u);
}

TEST_F(Conversions, TheSectionTypeIntegerReachesToEnumUnmapped) {
    // Negative values and the largest 32-bit integer are included to show that no range check or
    // table sits between the slot and ToEnum. For -1 the expected name is
    // "IBeamSection$Sectiontype(-1)".
    for (std::int32_t value : {0, 9, -1, 0x7fffffff}) {
        Restart();
        rec::Slot("IBeamSection", IBeamSection::kType).outputs = {value};
        EXPECT_EQ(rec::NameOf(Call("IBeamSection_impl", "type").l),
                  "IBeamSection$Sectiontype(" + std::to_string(value) + ")");
    }
}

TEST_F(Conversions, APendingExceptionAfterGetObjectOfTagGivesNullEvenWithAnObject) {
    // Three getters share this rule: ExceptionCheck is the last step, and its answer outweighs the
    // object that the lookup returned. The exception already pending is passed to the caller, so
    // none is raised on top of it.
    for (auto [cls, method] : {std::pair{"BeamSectionSketch_impl", "sketch"}, std::pair{"IdealizedBeam_impl", "curve"},
                               std::pair{"IdealizedBeam_impl", "material"}}) {
        Restart();
        rec::PendingOn("GetObjectOfTag");
        EXPECT_EQ(Call(cls, method).l, nullptr) << method;
        EXPECT_EQ(Steps().back(), "ExceptionCheck");
        EXPECT_EQ(rec::CountOf("ThrowVelkException"), 0u);
    }
}

// ---- NewPoint2d -----------------------------------------------------------------

struct EarlyExit {
    const char* name;
    const char* function;
    int occurrence;
    Failure failure;
    std::size_t steps;  // of the record's build, the failing one included
};

void PrintTo(const EarlyExit& e, std::ostream* os) { *os << e.name; }

class NewPoint2d : public HostTest, public ::testing::WithParamInterface<EarlyExit> {};

TEST_P(NewPoint2d, EndsAtTheFirstFailedStepWithTheJavaExceptionLeftPending) {
    rec::FailOn(GetParam().function, GetParam().occurrence, {GetParam().failure, 0});
    rec::Slot("BeamSectionSketch", BeamSectionSketch::kOriginBoundingBoxCenterOffset).outputs = {3.0, 4.0};
    EXPECT_EQ(Call("BeamSectionSketch_impl", "originBoundingBoxCenterOffset").l, nullptr);

    // The complete build in order; each case keeps only a prefix of it. A null result ends the
    // build at the failing call, so NoObject keeps 3 entries. A failed setter is noticed only by
    // the check after it, so X fails at entry 4 but keeps 5, and Y fails at entry 6 but keeps 7.
    const std::vector<std::string> build = {
        "FindClass(velkor/Point2d)", "GetMethodID(velkor/Point2d, <init>, ()V)", "NewObject(velkor/Point2d, <init>()V)",
        "SetDoubleStructElem(new Point2d, x, 3)", "ExceptionCheck", "SetDoubleStructElem(new Point2d, y, 4)",
        "ExceptionCheck"};
    std::vector<std::string> expected = {"StartCall", "GetOMTaggedObjectOfObject(self)",
                                         "BeamSectionSketch[3](om(self), out)"};
    // The three calls before the build are the same in each case, so NoClass expects four steps in
    // all. The cast gives the iterator arithmetic a signed offset.
    expected.insert(expected.end(), build.begin(), build.begin() + static_cast<long>(GetParam().steps));
    EXPECT_THAT(Steps(), ElementsAreArray(expected));
    // JNI has already set the exception when such a step fails. The builder returns null and
    // leaves it alone, hence no ThrowVelkException.
    EXPECT_TRUE(rec::Pending(env));
    EXPECT_EQ(rec::CountOf("ThrowVelkException"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Steps, NewPoint2d,
                         ::testing::Values(EarlyExit{"NoClass", "FindClass", 1, Failure::Null, 1},
                                           EarlyExit{"NoConstructor", "GetMethodID", 1, Failure::Null, 2},
                                           EarlyExit{"NoObject", "NewObject", 1, Failure::Null, 3},
                                           EarlyExit{"X", "SetDoubleStructElem", 1, Failure::Pending, 5},
                                           EarlyExit{"Y", "SetDoubleStructElem", 2, Failure::Pending, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Conversions, NewPoint2dFillsXThenYFromTheOperationsRun) {
    // Two values that a careless copy could change: -0.0 compares equal to 0.0, and 1e-310 is
    // subnormal and would vanish if flushed to zero. That is why the bits are compared below and
    // not the doubles.
    rec::Slot("IdealizedBeam", IdealizedBeam::kOffsetEnd).outputs = {-0.0, 1e-310};
    jobject point = Call("IdealizedBeam_impl", "offsetEnd").l;
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(Bits(rec::Of(point).doubles["x"]), Bits(-0.0));
    EXPECT_EQ(Bits(rec::Of(point).doubles["y"]), Bits(1e-310));
    EXPECT_FALSE(rec::Pending(env));
}

TEST_F(Conversions, NothingIsLookedUpOnceButTheInterface) {
    // Two calls give two class lookups and two constructor lookups, one of each per call. A cached
    // class or method ID would bring the counts down to one.
    for (int i = 0; i < 2; ++i) Call("BeamSectionSketch_impl", "originBoundingBoxCenterOffset");
    EXPECT_EQ(rec::CountOf("FindClass"), 2u);
    EXPECT_EQ(rec::CountOf("GetMethodID"), 2u);
}

}  // namespace
}  // namespace velkor::test
