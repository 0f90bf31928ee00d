package velkor.tests;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertInstanceOf;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.lang.reflect.Field;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.IdentityHashMap;
import java.util.List;
import java.util.Map;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.EnumSource;
import org.junit.jupiter.params.provider.MethodSource;
import velkor.Curve;
import velkor.HostObject;
import velkor.Material;
import velkor.Point2d;
import velkor.RemotingProtocol;
import velkor.Sketch;
import velkor.Vector3d;
import velkor.cadcaeprep.BeamSectionRod;
import velkor.cadcaeprep.BeamSectionSketch;
import velkor.cadcaeprep.IBeamSection;
import velkor.cadcaeprep.IBeamSection.Sectiontype;
import velkor.cadcaeprep.IdealizedBeam;
import velkor.cadcaeprep.IdealizedBeam.OrientationByVectorData;
import velkor.cadcaeprep.OrientationByVector.OrientAxis;
import velkor.host.Host;
import velkor.host.HostControl;

/** What goes into the host comes back out: dimensions, properties, texts, objects and collections. */
class RoundTripTest extends HostTest {
    static Stream<Arguments> shapesOnBothThreads() {
        return onBothThreads(Shapes.ALL);
    }

    @ParameterizedTest(name = "{0} {1}")
    @MethodSource("shapesOnBothThreads")
    void dimensionsRoundTripAndEditReachesTheHostInArgumentOrder(Shapes shape, On on) throws Exception {
        String name = unique(shape + " round trip");
        IBeamSection section = on.call(() -> shape.add(manager, name, shape.values(1)));
        assertInstanceOf(Class.forName(shape.implClass()), section);
        assertInstanceOf(shape.api(), section);
        assertEquals(shape.type(), section.type());
        assertEquals(name, section.name());
        assertArrayEquals(shape.values(1), on.call(() -> shape.getAll(section)));

        double[] edited = shape.values(7);
        HostControl.startLog();
        on.run(() -> shape.edit(section, edited));
        List<HostControl.Operation> log = HostControl.stopLog();

        assertEquals(1, log.size(), log.toString());
        HostControl.Operation edit = log.get(0);
        assertEquals(shape.iface(), edit.iface());
        assertEquals("edit", edit.operation());
        assertTrue(edit.onMainThread());
        String[] args = edit.arguments().split(", ");
        assertEquals("#" + ((HostObject) section).tag(), args[0], "the section the host edited");
        assertArrayEquals(edited, Arrays.stream(args).skip(1).mapToDouble(Double::parseDouble).toArray());
        assertArrayEquals(edited, on.call(() -> shape.getAll(section)));
    }

    @ParameterizedTest
    @EnumSource(On.class)
    void everyBeamPropertyRoundTrips(On on) throws Exception {
        Curve curve = Host.newCurve(unique("property curve"), new Vector3d(0, 0, 0), new Vector3d(5, 0, 0));
        Material steel = Host.newMaterial(unique("S355"));
        IBeamSection tube = manager.addBeamSectionTube(unique("property tube"), 50, 40);
        IdealizedBeam beam = on.call(() -> manager.addIdealizedBeam(curve));

        assertSame(curve, on.call(beam::curve));
        assertNull(on.call(beam::material), "a new beam has no material");
        assertNull(on.call(beam::section), "a new beam has no section");
        assertEquals("", on.call(beam::meshCollectorPrefix));

        on.run(() -> {
            beam.setMaterial(steel);
            beam.setSection(tube);
            beam.setMeshCollectorPrefix("BEAM_");
            beam.setOffsetStart(new Point2d(1.5, -2.5));
            beam.setOffsetEnd(new Point2d(-3.25, 4.75));
            beam.setXOffsetStart(0.125);
            beam.setXOffsetEnd(-0.375);
        });
        assertSame(steel, on.call(beam::material));
        assertSame(tube, on.call(beam::section));
        assertEquals("BEAM_", on.call(beam::meshCollectorPrefix));
        assertEquals(new Point2d(1.5, -2.5), on.call(beam::offsetStart));
        assertEquals(new Point2d(-3.25, 4.75), on.call(beam::offsetEnd));
        assertEquals(0.125, on.call(beam::xoffsetStart));
        assertEquals(-0.375, on.call(beam::xoffsetEnd));

        on.run(() -> {
            beam.setMaterial(null);
            beam.setSection(null);
        });
        assertNull(on.call(beam::material));
        assertNull(on.call(beam::section));
    }

    static Stream<Arguments> orientations() {
        return Stream.of(
                Arguments.of(new Vector3d(0, 0, 1), OrientAxis.Y, false, false),
                Arguments.of(new Vector3d(1, -2, 3.5), OrientAxis.Z, true, false),
                Arguments.of(new Vector3d(-0.25, 0, 0), OrientAxis.Y, false, true),
                Arguments.of(new Vector3d(1e-300, 1e300, -7), OrientAxis.Z, true, true));
    }

    @ParameterizedTest
    @MethodSource("orientations")
    void orientationRoundTripsOnBothThreads(Vector3d vector, OrientAxis axis, boolean flipy, boolean flipz)
            throws Exception {
        IdealizedBeam beam = manager.addIdealizedBeam(
                Host.newCurve(unique("orientation curve"), new Vector3d(0, 0, 0), new Vector3d(3, 0, 1)));
        for (On on : On.values()) {
            on.run(() -> beam.setOrientationByVector(vector, axis, flipy, flipz));
            OrientationByVectorData read = on.call(beam::getOrientationByVector);
            assertEquals(vector, read.orientvect);
            assertSame(axis, read.orientaxis);
            assertEquals(flipy, read.flipy);
            assertEquals(flipz, read.flipz);
        }
    }

    static Stream<String> texts() {
        return Stream.of("", "Träger Ø 20 × 3", "梁断面", "\uD83D\uDE00 outside the basic plane",
                "embedded\u0000NUL", "lone \uD800 surrogate \uDFFF", "tab\tand\nnewline");
    }

    @ParameterizedTest
    @MethodSource("texts")
    void textsRoundTripExactly(String text) throws Exception {
        IdealizedBeam beam = manager.addIdealizedBeam(
                Host.newCurve(unique("text curve"), new Vector3d(0, 0, 0), new Vector3d(1, 0, 0)));
        for (On on : On.values()) {
            on.run(() -> beam.setMeshCollectorPrefix(text));
            assertEquals(text, on.call(beam::meshCollectorPrefix), on.toString());
            if (!text.isEmpty()) {
                String name = text + " " + on;
                BeamSectionRod rod = on.call(() -> manager.addBeamSectionRod(name, 1));
                assertEquals(name, on.call(rod::name));
                assertSame(rod, on.call(() -> manager.getSection(name)));
            }
        }
    }

    @Test
    void sketchSectionFollowsItsSketch() throws Exception {
        Sketch triangle = Host.newSketch(unique("triangle"), new Point2d(0, 0), new Point2d(4, 0), new Point2d(0, 2));
        Sketch square = Host.newSketch(unique("square"), new Point2d(-1, -1), new Point2d(1, -1), new Point2d(1, 1),
                new Point2d(-1, 1));
        BeamSectionSketch section = manager.addBeamSectionSketch(unique("sketch section"), triangle);
        assertEquals(Sectiontype.SKETCH, section.type());
        assertSame(triangle, section.sketch());
        assertEquals(new Point2d(2, 1), section.originBoundingBoxCenterOffset());
        for (On on : On.values()) {
            on.run(() -> section.edit(square));
            assertSame(square, on.call(section::sketch));
            assertEquals(new Point2d(0, 0), on.call(section::originBoundingBoxCenterOffset));
            on.run(() -> section.edit(triangle));
        }
    }

    @Test
    void lookupsGiveTheSameObjectsOrNull() throws Exception {
        String name = unique("identity");
        IBeamSection box = manager.addBeamSectionBox(name, 4, 3, 1, 0.5);
        Curve curve = Host.newCurve(unique("identity curve"), new Vector3d(0, 0, 0), new Vector3d(0, 0, 2));
        Curve bare = Host.newCurve(unique("bare curve"), new Vector3d(0, 0, 0), new Vector3d(0, 0, 2));
        IdealizedBeam beam = manager.addIdealizedBeam(curve);
        beam.setSection(box);
        System.gc();
        for (On on : On.values()) {
            assertSame(box, on.call(() -> manager.getSection(name)));
            assertSame(beam, on.call(() -> manager.getIdealizedBeam(curve)));
            assertSame(box, on.call(beam::section));
            assertNull(on.call(() -> manager.getSection(unique("no such section"))));
            assertNull(on.call(() -> manager.getIdealizedBeam(bare)));
        }
        assertSame(manager, Host.manager());
        assertSame(Host.sections(), Host.sections());
    }

    @ParameterizedTest
    @EnumSource(On.class)
    void collectionsYieldEveryObjectOnceInOrder(On on) throws Exception {
        List<IBeamSection> made = new ArrayList<>();
        List<IdealizedBeam> beamsMade = new ArrayList<>();
        for (int i = 0; i < 5; i++) {
            made.add(manager.addBeamSectionRod(unique("collected"), i + 1));
            beamsMade.add(manager.addIdealizedBeam(
                    Host.newCurve(unique("collected curve"), new Vector3d(i, 0, 0), new Vector3d(i, 1, 0))));
        }
        List<IBeamSection> walked = on.call(HostTest::sections);
        List<IdealizedBeam> beamsWalked = on.call(HostTest::beams);

        assertEquals(made, walked.subList(walked.size() - made.size(), walked.size()), "creation order");
        assertEquals(beamsMade, beamsWalked.subList(beamsWalked.size() - beamsMade.size(), beamsWalked.size()));
        for (List<?> walk : List.of(walked, beamsWalked)) {
            Map<Object, Integer> seen = new IdentityHashMap<>();
            walk.forEach(o -> seen.merge(o, 1, Integer::sum));
            assertEquals(walk.size(), seen.size(), "an object came twice");
        }
        assertEquals(walked, on.call(HostTest::sections).subList(0, walked.size()), "a second walk gives the same");
    }

    @Test
    void anIteratorEndsAndStaysEnded() {
        var it = Host.sections().iterator();
        int n = 0;
        while (it.hasNext()) {
            it.next();
            n++;
        }
        assertFalse(it.hasNext());
        assertEquals(sections().size(), n);
        assertTrue(n > 0);
    }

    @Test
    void modelObjectsShowTheirKindAndNameOrTheirTagWhenTheHostHasNone() throws Exception {
        String c = unique("shown curve"), m = unique("shown material"), k = unique("shown sketch");
        Curve curve = Host.newCurve(c, new Vector3d(0, 0, 0), new Vector3d(1, 0, 0));
        Material material = Host.newMaterial(m);
        Sketch sketch = Host.newSketch(k, new Point2d(0, 0), new Point2d(1, 0), new Point2d(0, 1));
        assertEquals(List.of("Curve " + c, "Material " + m, "Sketch " + k),
                List.of(curve.toString(), material.toString(), sketch.toString()));

        // A tag the host never gave: the name cannot be read, so the tag and the refusal stand in for it.
        Field field = HostObject.class.getDeclaredField("protocol");
        field.setAccessible(true);
        RemotingProtocol protocol = (RemotingProtocol) field.get(curve);
        int unknown = 0xFFFFFFF0;
        String why = " (no host object has tag 4294967280)";
        assertEquals(List.of("Curve#4294967280" + why, "Material#4294967280" + why, "Sketch#4294967280" + why),
                List.of(new Curve(protocol, unknown).toString(), new Material(protocol, unknown).toString(),
                        new Sketch(protocol, unknown).toString()));
    }
}
