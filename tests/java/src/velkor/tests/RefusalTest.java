package velkor.tests;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.List;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.EnumSource;
import org.junit.jupiter.params.provider.MethodSource;
import velkor.Curve;
import velkor.HostObject;
import velkor.Material;
import velkor.NativeFaultException;
import velkor.Point2d;
import velkor.Sketch;
import velkor.VelkException;
import velkor.Vector3d;
import velkor.cadcaeprep.BeamSectionBox;
import velkor.cadcaeprep.BeamSectionBox_impl;
import velkor.cadcaeprep.BeamSectionSketch;
import velkor.cadcaeprep.BeamSectionTube;
import velkor.cadcaeprep.IBeamSection;
import velkor.cadcaeprep.IBeamSectionCollection_impl;
import velkor.cadcaeprep.IdealizedBeam;
import velkor.cadcaeprep.IdealizedBeam_impl;
import velkor.cadcaeprep.OrientationByVector.OrientAxis;
import velkor.host.Host;
import velkor.host.HostControl.Fault;
import velkor.host.HostControl;

/**
 * What the host refuses reaches the caller as a VelkException with the host's code and message,
 * and leaves the model as it was; bad Java inputs give clear Java exceptions; faults inside host
 * calls give a NativeFaultException. Every case runs on the main thread and from another thread.
 */
class RefusalTest extends HostTest {
    static BeamSectionBox box;
    static BeamSectionTube tube;
    static BeamSectionSketch sketchSection;
    static Curve curve;
    static Material material;
    static IdealizedBeam beam;
    static String existing;

    @BeforeAll
    static void fixture() {
        startHost();
        existing = unique("refusal box");
        box = manager.addBeamSectionBox(existing, 4, 3, 0.5, 0.25);
        tube = manager.addBeamSectionTube(unique("refusal tube"), 2, 1);
        Sketch sketch = Host.newSketch(unique("refusal sketch"), new Point2d(0, 0), new Point2d(1, 0), new Point2d(0, 1));
        sketchSection = manager.addBeamSectionSketch(unique("refusal sketch section"), sketch);
        curve = Host.newCurve(unique("refusal curve"), new Vector3d(0, 0, 0), new Vector3d(0, 0, 1));
        material = Host.newMaterial(unique("refusal material"));
        beam = manager.addIdealizedBeam(curve);
        beam.setMaterial(material);
        beam.setSection(box);
        beam.setMeshCollectorPrefix("KEEP");
        beam.setOffsetStart(new Point2d(1, 2));
        beam.setXOffsetEnd(3);
        beam.setOrientationByVector(new Vector3d(0, 1, 0), OrientAxis.Z, true, false);
    }

    record Refusal(String what, ThrowingRunnable action, int code, String message) {
        @Override
        public String toString() {
            return what;
        }
    }

    private static final double NAN = Double.NaN;
    private static final double INF = Double.POSITIVE_INFINITY;

    static List<Refusal> refusals() {
        List<Refusal> r = new ArrayList<>();
        r.add(new Refusal("negative dimension", () -> manager.addBeamSectionRod(unique("r"), -1), 1101,
                "dimension r of rod section"));
        r.add(new Refusal("zero dimension", () -> manager.addBeamSectionBox(unique("b"), 1, 0, 1, 1), 1101,
                "dimension h of box section"));
        r.add(new Refusal("NaN dimension", () -> manager.addBeamSectionI(unique("i"), 1, 1, 1, NAN, 1, 1), 1101,
                "dimension tw of I section"));
        r.add(new Refusal("infinite dimension", () -> manager.addBeamSectionBar(unique("bar"), INF, 1), 1101,
                "must be a positive finite number, got inf"));
        r.add(new Refusal("tube with equal radii", () -> manager.addBeamSectionTube(unique("t"), 1, 1), 1102,
                "inner radius ri 1 of tube section"));
        r.add(new Refusal("tube inside out", () -> manager.addBeamSectionTube(unique("t"), 1, 2), 1102,
                "must be below its outer radius ro 1"));
        r.add(new Refusal("empty name", () -> manager.addBeamSectionRod("", 1), 1103, "must not be empty, blank"));
        r.add(new Refusal("duplicate name", () -> manager.addBeamSectionRod(existing, 1), 1104, "exists already"));
        r.add(new Refusal("edit with a negative dimension", () -> box.edit(1, -2, 1, 1), 1101, "got -2"));
        r.add(new Refusal("edit of a tube inside out", () -> tube.edit(1, 3), 1102, "inner radius ri 3"));
        r.add(new Refusal("second beam on a curve", () -> manager.addIdealizedBeam(curve), 1107,
                "has an idealized beam already"));
        r.add(new Refusal("unknown curve handle", () -> manager.addIdealizedBeam(new Curve(null, 0x7FFF0000)), 1105,
                "no host object has tag 2147418112"));
        r.add(new Refusal("material passed as a curve",
                () -> manager.getIdealizedBeam(new Curve(null, material.tag())), 1106, "is a material, not a curve"));
        r.add(new Refusal("curve passed as a material", () -> beam.setMaterial(new Material(null, curve.tag())), 1106,
                "is a curve, not a material"));
        r.add(new Refusal("unknown section handle", () -> beam.setSection(new BeamSectionBox_impl(null, 0x7FFF0001)),
                1105, "no host object has tag 2147418113"));
        r.add(new Refusal("section of the user's own class", () -> beam.setSection(new IBeamSection() {
            @Override
            public String name() {
                return "not the host's";
            }

            @Override
            public Sectiontype type() {
                return Sectiontype.BAR;
            }
        }), 1205, "not a host object"));
        r.add(new Refusal("NaN offset", () -> beam.setOffsetStart(new Point2d(NAN, 0)), 1108, "must be finite"));
        r.add(new Refusal("infinite x-offset", () -> beam.setXOffsetEnd(-INF), 1108, "got -inf"));
        r.add(new Refusal("zero orientation vector",
                () -> beam.setOrientationByVector(new Vector3d(0, 0, 0), OrientAxis.Y, false, false), 1108,
                "must be finite and not zero"));
        r.addAll(impossibleSections());
        r.add(new Refusal("orientation vector along the beam's curve",
                () -> beam.setOrientationByVector(new Vector3d(0, 0, -3), OrientAxis.Y, false, false), 1108,
                "the orientation vector (0, 0, -3) lies along the beam's curve '" + curve.name()
                        + "', from (0, 0, 0) to (0, 0, 1), so the beam's local axes would be undefined"));
        r.add(new Refusal("injected status", () -> {
            HostControl.injectNext("Velkor.CADCAEPrep.IdealizedBeamManager", "getSection", Fault.STATUS, 4242);
            manager.getSection(existing);
        }, 4242, "injected status 4242"));
        r.add(new Refusal("injected bridge exception", () -> {
            HostControl.injectNext("ORVJni", "ToText", Fault.ORV_EXCEPTION, 4343);
            manager.addBeamSectionRod(unique("r"), 1);
        }, 4343, "host status 4343"));
        return r;
    }

    /** One row per thing no section of a shape can be: a part thicker than what holds it. */
    static List<Refusal> impossibleSections() {
        List<Refusal> r = new ArrayList<>();
        String n = unique("impossible");
        String of = " section '" + n + "' must not ";
        r.add(new Refusal("box side walls wider than the box", () -> manager.addBeamSectionBox(n, 10, 20, 1, 6), 1101,
                "side wall thickness tss 6 of box" + of + "exceed half its width w 10, which holds two of them"));
        r.add(new Refusal("box top and bottom walls higher than the box",
                () -> manager.addBeamSectionBox(n, 10, 20, 11, 1), 1101,
                "top and bottom wall thickness ttb 11 of box" + of + "exceed half its height h 20, which holds two of them"));
        r.add(new Refusal("channel web thicker than the channel is wide",
                () -> manager.addBeamSectionChan(n, 10, 20, 50, 1), 1101,
                "web thickness tw 50 of channel" + of + "exceed its width w 10"));
        r.add(new Refusal("channel flanges together thicker than its height",
                () -> manager.addBeamSectionChan(n, 10, 20, 1, 10.5), 1101,
                "flange thickness tf 10.5 of channel" + of + "exceed half its height h 20, which holds two of them"));
        r.add(new Refusal("hexagon side longer than across flats", () -> manager.addBeamSectionHexa(n, 5, 4, 10), 1101,
                "side ws 5 of hexagon" + of + "exceed its width across flats w 4"));
        r.add(new Refusal("hexagon wider across flats than across corners",
                () -> manager.addBeamSectionHexa(n, 2, 5, 4), 1101,
                "width across flats w 5 of hexagon" + of + "exceed its height across corners h 4"));
        r.add(new Refusal("I web thicker than the bottom flange is wide",
                () -> manager.addBeamSectionI(n, 10, 2, 6, 3, 1, 1), 1101,
                "web thickness tw 3 of I" + of + "exceed its bottom flange width wbf 2"));
        r.add(new Refusal("I web thicker than the top flange is wide",
                () -> manager.addBeamSectionI(n, 10, 6, 2, 3, 1, 1), 1101,
                "web thickness tw 3 of I" + of + "exceed its top flange width wtf 2"));
        r.add(new Refusal("I flanges together thicker than its height",
                () -> manager.addBeamSectionI(n, 10, 6, 6, 1, 6, 5), 1101,
                "flange thicknesses tbf 6 and ttf 5 of I" + of + "add up to more than its height h 10"));
        r.add(new Refusal("L vertical leg thicker than the horizontal leg is long",
                () -> manager.addBeamSectionL(n, 8, 6, 1, 7), 1101,
                "vertical leg thickness tv 7 of L" + of + "exceed its horizontal leg length lh 6"));
        r.add(new Refusal("L horizontal leg thicker than the vertical leg is long",
                () -> manager.addBeamSectionL(n, 8, 6, 9, 1), 1101,
                "horizontal leg thickness th 9 of L" + of + "exceed its vertical leg length lv 8"));
        r.add(new Refusal("T web wider than its flange", () -> manager.addBeamSectionT(n, 6, 8, 2, 7), 1101,
                "web thickness tw 7 of T" + of + "exceed its flange width w 6"));
        r.add(new Refusal("T flange thicker than its height", () -> manager.addBeamSectionT(n, 6, 8, 9, 1), 1101,
                "flange thickness tf 9 of T" + of + "exceed its height h 8"));
        r.add(new Refusal("edit into an impossible box", () -> box.edit(4, 3, 2, 0.25), 1101,
                "top and bottom wall thickness ttb 2 of box section '" + existing
                        + "' must not exceed half its height h 3, which holds two of them"));
        return r;
    }

    @ParameterizedTest
    @EnumSource(On.class)
    void aPartAsThickAsWhatHoldsItIsStillASection(On on) throws Exception {
        // Each rule at its bound: a channel whose web fills its width is a solid rectangle.
        on.run(() -> manager.addBeamSectionBox(unique("solid box"), 10, 20, 10, 5));
        on.run(() -> manager.addBeamSectionChan(unique("solid channel"), 10, 20, 10, 10));
        on.run(() -> manager.addBeamSectionHexa(unique("bound hexagon"), 4, 4, 4));
        on.run(() -> manager.addBeamSectionI(unique("flanges only"), 10, 3, 3, 3, 5, 5));
        on.run(() -> manager.addBeamSectionL(unique("solid L"), 8, 6, 8, 6));
        on.run(() -> manager.addBeamSectionT(unique("solid T"), 6, 8, 8, 6));
        // 0.1 + 0.2 comes out above 0.3 in doubles: no excess for that.
        on.run(() -> manager.addBeamSectionI(unique("rounded flanges"), 0.3, 1, 1, 1, 0.1, 0.2));

        // A vector off the curve by any angle above rounding gives the beam local axes; one along
        // it to within rounding does not.
        IdealizedBeam slanted = manager.addIdealizedBeam(
                Host.newCurve(unique("slanted"), new Vector3d(1, 2, 3), new Vector3d(1.3, 2.1, 3.2)));
        on.run(() -> slanted.setOrientationByVector(new Vector3d(3, 1, 2.000001), OrientAxis.Y, false, false));
        on.run(() -> beam.setOrientationByVector(new Vector3d(1e-9, 0, 1), OrientAxis.Z, true, false));
        beam.setOrientationByVector(new Vector3d(0, 1, 0), OrientAxis.Z, true, false);
        VelkException e = assertThrows(VelkException.class, () -> on.run(
                () -> slanted.setOrientationByVector(new Vector3d(3, 1, 2), OrientAxis.Y, false, false)));
        assertEquals(VelkException.BAD_VALUE, e.code(), e.getMessage());
        assertEquals(new Vector3d(3, 1, 2.000001).toString(), slanted.getOrientationByVector().orientvect.toString());
    }

    static Stream<Arguments> refusalsOnBothThreads() {
        return onBothThreads(refusals());
    }

    @ParameterizedTest(name = "{0} {1}")
    @MethodSource("refusalsOnBothThreads")
    void refusalRaisesTheHostsCodeAndMessageAndChangesNothing(Refusal refusal, On on) throws Exception {
        VelkException e = assertThrowsChangingNothing(VelkException.class, () -> on.run(refusal.action));
        assertEquals(refusal.code, e.code(), e.getMessage());
        assertTrue(e.getMessage().contains(refusal.message), e.getMessage());
    }

    record BadInput(String what, ThrowingRunnable action, Class<? extends Throwable> thrown, String message) {
        @Override
        public String toString() {
            return what;
        }
    }

    static Stream<Arguments> badInputsOnBothThreads() {
        IBeamSectionCollection_impl sections = (IBeamSectionCollection_impl) Host.sections();
        List<BadInput> inputs = List.of(
                new BadInput("null collection cursor", () -> sections._find_next(null), NullPointerException.class,
                        "IBeamSectionCollection._find_next: cursor must not be null"),
                new BadInput("foreign collection cursor", () -> sections._find_next("cursor"),
                        IllegalArgumentException.class, "not a velkor.IteratorState"),
                new BadInput("collection without a protocol",
                        () -> new IBeamSectionCollection_impl(null, 2).iterator().hasNext(),
                        NullPointerException.class, "the remoting protocol is null"),
                new BadInput("beam without a protocol",
                        () -> new IdealizedBeam_impl(null, ((HostObject) beam).tag()).section(),
                        NullPointerException.class, "the remoting protocol is null"));
        return onBothThreads(inputs);
    }

    @ParameterizedTest(name = "{0} {1}")
    @MethodSource("badInputsOnBothThreads")
    void badJavaInputGivesAClearJavaException(BadInput input, On on) throws Exception {
        Throwable e = assertThrowsChangingNothing(input.thrown, () -> on.run(input.action));
        assertTrue(e.getMessage().contains(input.message), e.getMessage());
    }

    // A division by zero faults only where the processor traps on it: its own test below.
    static Stream<Arguments> faultsOnBothThreads() {
        return Stream.of(
                        Arguments.of(Fault.NULL_WRITE, 11, "SIGSEGV"),
                        Arguments.of(Fault.UNMAPPED_READ, 11, "address 0x1008"),
                        Arguments.of(Fault.ILLEGAL_INSTRUCTION, 4, "SIGILL"),
                        Arguments.of(Fault.RUNTIME_ERROR, 0, "std::runtime_error: injected failure 7"),
                        Arguments.of(Fault.FOREIGN_THROW, 0, "ForeignThrow"))
                .flatMap(a -> Stream.of(On.values()).map(on -> Arguments.of(a.get()[0], a.get()[1], a.get()[2], on)));
    }

    @ParameterizedTest
    @EnumSource(On.class)
    void aDivisionByZeroFaultsOnlyWhereTheProcessorTrapsOnIt(On on) throws Exception {
        String before = ModelSnapshot.take();
        long filtered = HostControl.faultsFiltered();
        HostControl.injectNext("Velkor.CADCAEPrep.BeamSectionBox", "edit", Fault.DIVIDE_BY_ZERO, 7);
        if (HostControl.divisionByZeroFaults()) {
            NativeFaultException e = assertThrows(NativeFaultException.class, () -> on.run(() -> box.edit(8, 6, 1, 0.5)));
            assertEquals(8, e.signal());
            assertTrue(e.getMessage().contains("SIGFPE"), e.getMessage());
            assertEquals(filtered + 1, HostControl.faultsFiltered());
            assertEquals(before, ModelSnapshot.take(), "the model changed");
            assertEquals(4.0, on.call(box::w));
        } else {
            // The quotient is 0 and the operation goes on.
            on.run(() -> box.edit(8, 6, 1, 0.5));
            assertEquals(filtered, HostControl.faultsFiltered());
            assertEquals(8.0, on.call(box::w));
            on.run(() -> box.edit(4, 3, 0.5, 0.25));
            assertEquals(before, ModelSnapshot.take(), "the box as the fixture made it");
        }
    }

    @ParameterizedTest(name = "{0} {3}")
    @MethodSource("faultsOnBothThreads")
    void aFaultInsideAHostCallBecomesANativeFaultException(Fault fault, int signal, String message, On on)
            throws Exception {
        String before = ModelSnapshot.take();
        long filtered = HostControl.faultsFiltered();
        HostControl.injectNext("Velkor.CADCAEPrep.BeamSectionBox", "edit", fault, 7);
        NativeFaultException e = assertThrows(NativeFaultException.class, () -> on.run(() -> box.edit(9, 9, 9, 9)));
        assertEquals(signal, e.signal());
        assertTrue(e.getMessage().contains(message), e.getMessage());
        assertEquals(filtered + 1, HostControl.faultsFiltered());
        assertEquals(before, ModelSnapshot.take(), "the model changed");
        assertEquals(4.0, on.call(box::w), "the next call works");
    }

    @ParameterizedTest
    @EnumSource(On.class)
    void aFaultInAGetterLeavesTheNextCallWorking(On on) throws Exception {
        HostControl.injectNext("Velkor.CADCAEPrep.IBeamSection", "name", Fault.NULL_WRITE, 0);
        assertThrows(NativeFaultException.class, () -> on.call(box::name));
        HostControl.injectNext("Velkor.CADCAEPrep.BeamSectionTube", "ro",
                HostControl.divisionByZeroFaults() ? Fault.DIVIDE_BY_ZERO : Fault.ILLEGAL_INSTRUCTION, 0);
        assertThrows(NativeFaultException.class, () -> on.call(tube::ro));
        assertEquals(2.0, on.call(tube::ro));
    }
}
