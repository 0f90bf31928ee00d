// What is particular to the beam, the sketch section and the collections:
// null arguments, the record readers and builders, the flags, and
// _find_next, which runs on the calling thread.
#include "velkor/contract/beams.hpp"
#include "tests/native/support.hpp"

namespace velkor::test {
namespace {

using velkor::contract::IdealizedBeam;
using rec::Failure;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

class Beam : public HostTest {
protected:
    // Makes a Java-side vector whose x, y and z are what GetDoubleStructElem later finds under
    // those names.
    jobject Vector(const std::string& name, double x, double y, double z) {
        jobject v = rec::Obj(name);
        rec::Of(v).doubles = {{"x", x}, {"y", y}, {"z", z}};
        return v;
    }
};

TEST_F(Beam, ANullMaterialOrSketchIsTagZeroWithoutGetTagOfObject) {
    // Each row ends with the exact slot call, where 0 stands in the place of the tag. ElementsAre
    // matches the whole list, so a GetTagOfObject call anywhere would fail it.
    for (auto [cls, method, slot] : {std::tuple{"IdealizedBeam_impl", "setMaterial", "IdealizedBeam[2](om(self), 0)"},
                                     std::tuple{"BeamSectionSketch_impl", "edit", "BeamSectionSketch[2](om(self), 0)"}}) {
        Restart();
        Call(cls, method, {L(nullptr)});
        EXPECT_THAT(Steps(), ElementsAre("StartCall", "GetOMTaggedObjectOfObject(self)", slot)) << method;
    }
}

TEST_F(Beam, ANullSectionIsHandedToTheBridgeAndItsAnswerToTheHost) {
    Call("IdealizedBeam_impl", "setSection", {L(nullptr)});
    // The argument is converted before self. Unlike a material, a null section still goes through
    // the bridge, and the slot receives om(null), the bridge's own answer, rather than a fixed 0.
    EXPECT_THAT(Steps(), ElementsAre("StartCall", "GetOMTaggedObjectOfObject(null)", "GetOMTaggedObjectOfObject(self)",
                                     "IdealizedBeam[4](om(self), om(null))"));
}

TEST_F(Beam, AnUnreadableXStopsTheSetterBeforeTheInterfaceIsLookedUp) {
    const Method& m = Find("IdealizedBeam_impl", "setOffsetStart");
    // Read before the call, because an earlier test in the same process may already have cached
    // the interface. The later check is that this call changes nothing: false must stay false, and
    // true stays true.
    bool cached = Cached(m);
    rec::PendingOn("GetDoubleStructElem", 1);
    Call("IdealizedBeam_impl", "setOffsetStart", {L(rec::Obj("a1"))});
    // Trace() is used here and not Steps(), since Steps() leaves out the interface lookup, whose
    // absence is the point. The read of x comes first, and its ExceptionCheck ends the method
    // before y.
    EXPECT_THAT(rec::Trace(), ElementsAre("StartCall", "GetDoubleStructElem(a1, x)", "ExceptionCheck"));
    EXPECT_EQ(rec::EverLookedUp(m.FullIface()), cached) << "a first call that fails here looks nothing up";
    EXPECT_TRUE(rec::Pending(env));
}

TEST_F(Beam, AnUnreadableYOfTheOrientationVectorStopsBeforeGetEnumValue) {
    // The second read is that of y. The expected trace ends at the check after it, so neither z
    // nor the axis is touched once an exception is pending.
    rec::PendingOn("GetDoubleStructElem", 2);
    Call("IdealizedBeam_impl", "setOrientationByVector", {L(Vector("v", 1, 2, 3)), L(rec::Obj("axis")), Z(1), Z(1)});
    EXPECT_THAT(rec::Trace(), ElementsAre("StartCall", "GetDoubleStructElem(v, x)", "ExceptionCheck",
                                          "GetDoubleStructElem(v, y)", "ExceptionCheck"));
}

TEST_F(Beam, FlagsZeroAndFiveReachTheHostAsZeroAndOneAfterTheAxis) {
    jobject axis = rec::Obj("axis");
    // This 3 is the one between the vector and the flags in the expected slot call.
    rec::Of(axis).enum_value = 3;
    // The flags are normalised, not passed through: 5 arrives as 1 and 0 stays 0. The -0.0 is
    // there to show that the sign of a zero coordinate survives the way to the host.
    Call("IdealizedBeam_impl", "setOrientationByVector", {L(Vector("v", 0.25, -0.0, 8)), L(axis), Z(0), Z(5)});
    EXPECT_EQ(Steps().back(), "IdealizedBeam[9](om(self), {0.25, -0, 8}, 3, 0, 1)");
}

TEST_F(Beam, ANullAxisIsHandedToGetEnumValue) {
    Call("IdealizedBeam_impl", "setOrientationByVector", {L(Vector("v", 1, 2, 3)), L(nullptr), Z(1), Z(0)});
    EXPECT_THAT(Steps(), Contains("GetEnumValue(null)"));
}

TEST_F(Beam, MeshCollectorPrefixIsFreedOnceWhateverTheStatus) {
    // Zero, a positive and a negative status all have to end with the same free. As FreeText is
    // the last step each time, whatever a nonzero status leads to happens while the text is still
    // held.
    for (int status : {0, 3, -3}) {
        Restart();
        rec::Slot("IdealizedBeam", IdealizedBeam::kSetMeshCollectorPrefix).status = status;
        Call("IdealizedBeam_impl", "setMeshCollectorPrefix", {L(rec::Obj("p"))});
        EXPECT_EQ(rec::CountOf("FreeText"), 1u) << status;
        EXPECT_EQ(Steps().back(), "FreeText(text(p))") << status;
    }
}

// ---- the orientation record -------------------------------------------------

class Orientation : public Beam {
protected:
    void SetUp() override {
        Beam::SetUp();
        // In slot order: the three coordinates, the axis number, then flipy and flipz. The
        // explicit types matter, as each output is scripted with the type the slot writes. The
        // coordinates differ from one another and so do the flags, so a swap would show in the
        // record.
        rec::Slot("IdealizedBeam", IdealizedBeam::kGetOrientationByVector).outputs = {
            1.0, 2.0, 3.0, std::int32_t{1}, (unsigned char)0, (unsigned char)1};
    }
    // JNI spelling of a nested class: slashes between packages and $ before the inner name.
    static constexpr const char* kRecord = "velkor/cadcaeprep/IdealizedBeam$OrientationByVectorData";
};

TEST_F(Orientation, ASuccessfulReadFillsTheRecordFieldByField) {
    jobject record = Call("IdealizedBeam_impl", "getOrientationByVector").l;
    ASSERT_EQ(rec::NameOf(record), "new IdealizedBeam$OrientationByVectorData");
    jobject vector = rec::Of(record).objects["orientvect"];
    ASSERT_EQ(rec::NameOf(vector), "new Vector3d");
    EXPECT_EQ(rec::Of(vector).doubles, (std::map<std::string, double>{{"x", 1.0}, {"y", 2.0}, {"z", 3.0}}));
    EXPECT_EQ(rec::NameOf(rec::Of(record).objects["orientaxis"]), "OrientationByVector$OrientAxis(1)");
    EXPECT_EQ(rec::Of(record).booleans, (std::map<std::string, jboolean>{{"flipy", 0}, {"flipz", 1}}));
    // One check follows each of the three coordinate writes. The record's own fields are set
    // without any, so a count above three would mean that the builder had changed.
    EXPECT_EQ(rec::CountOf("ExceptionCheck"), 3u) << "only those of the vector";
}

TEST_F(Orientation, AMissingRecordClassEndsBeforeTheVector) {
    // The record's class is looked up first and the vector's second, so occurrence 1 hits the
    // record. The method returns null and leaves the exception from the failed lookup pending.
    rec::NullOn("FindClass", 1);
    EXPECT_EQ(Call("IdealizedBeam_impl", "getOrientationByVector").l, nullptr);
    EXPECT_EQ(Steps().back(), std::string("FindClass(") + kRecord + ")");
    EXPECT_TRUE(rec::Pending(env));
}

TEST_F(Orientation, AMissingFlipzFieldDropsTheRecordAfterTheOtherFields) {
    // flipz is the fourth and last field. Each field is looked up just before it is set, so by
    // then two object fields and one boolean, flipy, are already written. The half-filled record
    // is dropped rather than returned.
    rec::NullOn("GetFieldID", 4);
    EXPECT_EQ(Call("IdealizedBeam_impl", "getOrientationByVector").l, nullptr);
    EXPECT_EQ(Steps().back(), std::string("GetFieldID(") + kRecord + ", flipz, Z)");
    EXPECT_EQ(rec::CountOf("SetObjectField"), 2u);
    EXPECT_EQ(rec::CountOf("SetBooleanField"), 1u);
    EXPECT_TRUE(rec::Pending(env));
}

TEST_F(Orientation, AVectorThatCannotBeMadeOrFilledDropsTheRecord) {
    // Occurrence 2 is the vector's turn for the first three functions, since the record has used
    // the first. SetDoubleStructElem serves the vector alone, so its third call is z. A null
    // result is itself the failure, while the setter returns nothing and must be caught through
    // the pending exception.
    for (auto [function, occurrence, failure] : {std::tuple{"FindClass", 2, Failure::Null},
                                                 std::tuple{"GetMethodID", 2, Failure::Null},
                                                 std::tuple{"NewObject", 2, Failure::Null},
                                                 std::tuple{"SetDoubleStructElem", 3, Failure::Pending}}) {
        Restart();
        // Scripted again after each Restart(), so that no row relies on what SetUp left behind.
        rec::Slot("IdealizedBeam", IdealizedBeam::kGetOrientationByVector).outputs = {
            1.0, 2.0, 3.0, std::int32_t{1}, (unsigned char)0, (unsigned char)1};
        rec::FailOn(function, occurrence, {failure, 0});
        EXPECT_EQ(Call("IdealizedBeam_impl", "getOrientationByVector").l, nullptr) << function;
        // No field lookup and no ToEnum: the vector is finished before the builder turns to the
        // record's fields or the axis.
        EXPECT_EQ(rec::CountOf("GetFieldID"), 0u) << function;
        EXPECT_EQ(rec::CountOf("ToEnum"), 0u) << function;
        EXPECT_TRUE(rec::Pending(env)) << function;
    }
}

TEST_F(Orientation, ANullAxisConstantIsStoredAndTheRecordReturned) {
    // A null axis constant is treated as a value and not as a failure, in contrast to a null from
    // FindClass or GetFieldID. Both flags are still written after it.
    rec::NullOn("ToEnum");
    jobject record = Call("IdealizedBeam_impl", "getOrientationByVector").l;
    ASSERT_NE(record, nullptr);
    EXPECT_THAT(Steps(), Contains("SetObjectField(new IdealizedBeam$OrientationByVectorData, orientaxis, null)"));
    // at() throws when the key is missing, so this proves that null was really stored. With [] an
    // unset field would look the same.
    EXPECT_EQ(rec::Of(record).objects.at("orientaxis"), nullptr);
    EXPECT_EQ(rec::CountOf("SetBooleanField"), 2u);
}

TEST_F(Orientation, ANonzeroStatusMakesNoRecord) {
    // The outputs from SetUp are still in place, so the status alone decides that they are
    // ignored.
    rec::Slot("IdealizedBeam", IdealizedBeam::kGetOrientationByVector).status = 12;
    EXPECT_EQ(Call("IdealizedBeam_impl", "getOrientationByVector").l, nullptr);
    EXPECT_EQ(rec::CountOf("FindClass"), 0u);
}

// ---- _find_next ---------------------------------------------------------------

class FindNext : public HostTest, public ::testing::WithParamInterface<const char*> {
protected:
    const Method& m() const { return Find(GetParam(), "_find_next"); }
    std::string Iterator() const { return "iterator(" + m().Iface() + ")"; }
};

TEST_P(FindNext, TrueGivesBackTheVeryArgumentAndFalseGivesNull) {
    jobject argument = rec::Obj("a1");
    jvalue args[] = {L(argument)};
    EXPECT_EQ(m().Call(env, self, args).l, argument);
    // The iterator is fetched from slot 1 first and then passed to CycleOverIterator with self and
    // the argument. The list holds no StartCall, unlike the framed methods above.
    EXPECT_THAT(Steps(), ElementsAre(m().Iface() + "[1]()", "CycleOverIterator(self, a1, " + Iterator() + ")"));

    // Same argument, only the answer changed: the return value is chosen by the boolean, and the
    // argument object serves as the result when it is true.
    rec::SetCycleResult(false);
    EXPECT_EQ(m().Call(env, self, args).l, nullptr);
}

TEST_P(FindNext, ANullArgumentIsHandedOnUnchanged) {
    jvalue args[] = {L(nullptr)};
    EXPECT_EQ(m().Call(env, self, args).l, nullptr);
    // Null comes back whether the cycle says true or false, so only the recorded call shows that
    // the null argument was passed on instead of cutting the method short.
    EXPECT_EQ(Steps().back(), "CycleOverIterator(self, null, " + Iterator() + ")");
}

TEST_P(FindNext, RunsOnTheCallingThreadWithoutTheFrame) {
    // In worker mode a method that switched threads would have to ask isInMainThread or go through
    // RunAsDeferred. Both counts stay at zero, and each recorded call confirms that it did not run
    // on the host thread.
    rec::SetMode(rec::Mode::Worker);
    jvalue args[] = {L(rec::Obj("a1"))};
    m().Call(env, self, args);
    EXPECT_EQ(rec::CountOf("isInMainThread"), 0u);
    EXPECT_EQ(rec::CountOf("RunAsDeferred"), 0u);
    EXPECT_EQ(rec::CountOf("StartCall"), 0u);
    for (const rec::Call& call : rec::Calls()) EXPECT_FALSE(call.on_host_thread) << call.text;
}

TEST_P(FindNext, AnORVExceptionIsRaisedAndGivesNull) {
    rec::ThrowOn("CycleOverIterator", 1, 19);
    jvalue args[] = {L(rec::Obj("a1"))};
    EXPECT_EQ(m().Call(env, self, args).l, nullptr);
    EXPECT_EQ(Steps().back(), "ThrowVelkException(19)");
}

TEST_P(FindNext, AFaultIsHandledAndGivesNull) {
    // The fault strikes while the iterator is being fetched, so CycleOverIterator is never
    // reached. The signal is first turned into a C++ exception by ORV_wnt_jni_exception and then
    // reported by HandleUnknownNativeException.
    rec::FailOn(m().Iface() + "[1]", 0, {Failure::NullWrite, 0});
    jvalue args[] = {L(rec::Obj("a1"))};
    EXPECT_EQ(m().Call(env, self, args).l, nullptr);
    EXPECT_THAT(Steps(), ElementsAre(m().Iface() + "[1]()", "ORV_wnt_jni_exception(SIGSEGV)",
                                     "HandleUnknownNativeException"));
}

TEST_P(FindNext, TheIteratorIsHandedOnNeverCalled) {
    jvalue args[] = {L(rec::Obj("a1"))};
    m().Call(env, self, args);
    EXPECT_EQ(rec::CountOf("iterator step"), 0u);
}

// The name generator cuts the five characters of "_impl": "IBeamSectionCollection_impl" becomes
// "IBeamSectionCollection".
INSTANTIATE_TEST_SUITE_P(Collections, FindNext,
                         ::testing::Values("IBeamSectionCollection_impl", "IdealizedBeamCollection_impl"),
                         [](const auto& info) { return std::string(info.param).substr(0, std::string(info.param).size() - 5); });

}  // namespace
}  // namespace velkor::test
