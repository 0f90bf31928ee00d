package velkor.tests;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.List;
import java.util.Map;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import velkor.Curve;
import velkor.Point2d;
import velkor.Sketch;
import velkor.VelkException;
import velkor.Vector3d;
import velkor.cadcaeprep.BeamSectionBar_impl;
import velkor.cadcaeprep.BeamSectionSketch;
import velkor.cadcaeprep.IdealizedBeam;
import velkor.cadcaeprep.OrientationByVector.OrientAxis;
import velkor.host.Host;

/**
 * What a caller's mistake gives: a null argument a NullPointerException that names the method and
 * the parameter, on every method and from any thread; a blank name the refusal an empty one gets;
 * a host object made before the host started an exception that says to start it, and libraries
 * not found a link error that says how to point the host at them.
 */
class ArgumentRuleTest extends HostTest {
    static BeamSectionSketch sketchSection;
    static IdealizedBeam beam;

    @BeforeAll
    static void fixture() {
        startHost();
        Sketch sketch = Host.newSketch(unique("rule sketch"), new Point2d(0, 0), new Point2d(1, 0), new Point2d(0, 1));
        sketchSection = manager.addBeamSectionSketch(unique("rule sketch section"), sketch);
        Curve curve = Host.newCurve(unique("rule curve"), new Vector3d(0, 0, 0), new Vector3d(1, 0, 0));
        beam = manager.addIdealizedBeam(curve);
    }

    record NullCase(String message, ThrowingRunnable action) {
        @Override
        public String toString() {
            return message;
        }
    }

    static Stream<Arguments> nullArgumentsOnBothThreads() {
        Vector3d up = new Vector3d(0, 0, 1);
        List<NullCase> cases = List.of(
                // Text: a name of each kind of method, and the prefix.
                new NullCase("IdealizedBeamManager.addBeamSectionL: name must not be null",
                        () -> manager.addBeamSectionL(null, 1, 1, 1, 1)),
                new NullCase("IdealizedBeamManager.addBeamSectionSketch: name must not be null",
                        () -> manager.addBeamSectionSketch(null, sketchSection.sketch())),
                new NullCase("IdealizedBeamManager.getSection: name must not be null", () -> manager.getSection(null)),
                new NullCase("IdealizedBeam.setMeshCollectorPrefix: prefix must not be null",
                        () -> beam.setMeshCollectorPrefix(null)),
                // Host objects, handed over as a tag or as a handle.
                new NullCase("IdealizedBeamManager.addBeamSectionSketch: sketch must not be null",
                        () -> manager.addBeamSectionSketch(unique("s"), null)),
                new NullCase("BeamSectionSketch.edit: sketch must not be null", () -> sketchSection.edit(null)),
                new NullCase("IdealizedBeamManager.addIdealizedBeam: curve must not be null",
                        () -> manager.addIdealizedBeam(null)),
                new NullCase("IdealizedBeamManager.getIdealizedBeam: curve must not be null",
                        () -> manager.getIdealizedBeam(null)),
                // Records and enums, alone and beside each other.
                new NullCase("IdealizedBeam.setOffsetStart: offset must not be null", () -> beam.setOffsetStart(null)),
                new NullCase("IdealizedBeam.setOffsetEnd: offset must not be null", () -> beam.setOffsetEnd(null)),
                new NullCase("IdealizedBeam.setOrientationByVector: vector must not be null",
                        () -> beam.setOrientationByVector(null, OrientAxis.Y, false, false)),
                new NullCase("IdealizedBeam.setOrientationByVector: axis must not be null",
                        () -> beam.setOrientationByVector(up, null, false, false)),
                // The host's own entry points follow the same rule.
                new NullCase("Host.newSketch: outline[1] must not be null",
                        () -> Host.newSketch(unique("k"), new Point2d(0, 0), null, new Point2d(1, 1))),
                new NullCase("Host.newCurve: end must not be null", () -> Host.newCurve(unique("c"), up, null)),
                new NullCase("Host.newMaterial: name must not be null", () -> Host.newMaterial(null)));
        return onBothThreads(cases);
    }

    @ParameterizedTest(name = "{0} {1}")
    @MethodSource("nullArgumentsOnBothThreads")
    void aNullArgumentNamesTheMethodAndTheParameter(NullCase c, On on) throws Exception {
        NullPointerException e = assertThrowsChangingNothing(NullPointerException.class, () -> on.run(c.action));
        assertEquals(c.message, e.getMessage());
    }

    @Test
    void aNullThatMeansNoneStillMeansNone() throws Exception {
        beam.setMaterial(null);
        beam.setSection(null);
        assertNull(beam.material());
        assertNull(beam.section());
    }

    static Stream<Arguments> blankNames() {
        return Stream.of(" ", "   ", "\t\n", "\u2003").flatMap(name -> Stream.<Arguments>of(
                Arguments.of(name, (ThrowingRunnable) () -> manager.addBeamSectionRod(name, 1)),
                Arguments.of(name, (ThrowingRunnable) () -> manager.getSection(name)),
                Arguments.of(name, (ThrowingRunnable) () -> Host.newMaterial(name))));
    }

    @ParameterizedTest
    @MethodSource("blankNames")
    void aBlankNameIsRefusedLikeAnEmptyOne(String name, ThrowingRunnable action) throws Exception {
        VelkException e = assertThrowsChangingNothing(VelkException.class, action);
        assertEquals(VelkException.BAD_NAME, e.code(), e.getMessage());
        assertTrue(e.getMessage().contains("must not be empty, blank or null"), e.getMessage());
    }

    @Test
    void aNameWithSpacesInsideIsANameAndAnUnknownOneFindsNothing() throws Exception {
        String name = unique(" padded name ");
        manager.addBeamSectionRod(name, 1);
        assertEquals(name, manager.getSection(name).name());
        assertNull(manager.getSection(name.trim()));
    }

    /** In the child: a host object made before any host started, then the host started. */
    public static void main(String[] args) {
        if (args.length > 0 && args[0].equals("no libraries")) {
            try {
                Host.start();
                ChildJvm.report("started without its libraries");
            } catch (UnsatisfiedLinkError e) {
                ChildJvm.report("not loaded: " + e.getMessage());
            }
            return;
        }
        try {
            new BeamSectionBar_impl(null, 1).h();
            ChildJvm.report("no exception");
        } catch (IllegalStateException e) {
            ChildJvm.report("refused: " + e.getMessage());
        } catch (Throwable e) {
            ChildJvm.report("threw " + e);
        }
        Host.start();
        ChildJvm.report("started, bar " + Host.manager().addBeamSectionBar("after start", 1, 2).h());
    }

    @Test
    void anObjectMadeBeforeTheHostStartsSaysToStartIt() throws Exception {
        ChildJvm.Result result = ChildJvm.run(List.of(), Map.of(), ArgumentRuleTest.class.getName());
        assertEquals(0, result.exit(), result.toString());
        assertEquals(2, result.report().size(), result.toString());
        assertTrue(result.report().get(0).startsWith("refused: the host is not started: call velkor.host.Host.start() first"),
                result.toString());
        assertEquals("started, bar 2.0", result.report().get(1), result.toString());
    }

    @Test
    void libraryNotFoundSaysWhereToPointTheHost() throws Exception {
        ChildJvm.Result result = ChildJvm.run(List.of("-Djava.library.path=/nonexistent"), Map.of(),
                ArgumentRuleTest.class.getName(), "no libraries");
        assertEquals(0, result.exit(), result.toString());
        assertEquals(1, result.report().size(), result.toString());
        String line = result.report().get(0);
        assertTrue(line.startsWith("not loaded: no velkorhost in java.library.path"), line);
        assertTrue(line.contains("-Djava.library.path=<folder> or -Dvelkor.library.dir=<folder>"), line);
    }
}
