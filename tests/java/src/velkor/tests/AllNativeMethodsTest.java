package velkor.tests;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertSame;

import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeSet;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.MethodSource;
import velkor.Curve;
import velkor.HostObject;
import velkor.IteratorState;
import velkor.Material;
import velkor.Point2d;
import velkor.Sketch;
import velkor.Vector3d;
import velkor.cadcaeprep.BeamSectionSketch;
import velkor.cadcaeprep.IBeamSection;
import velkor.cadcaeprep.IBeamSectionCollection_impl;
import velkor.cadcaeprep.IdealizedBeam;
import velkor.cadcaeprep.IdealizedBeamCollection_impl;
import velkor.cadcaeprep.OrientationByVector.OrientAxis;
import velkor.host.Host;
import velkor.host.HostControl;

/**
 * Every one of the 76 native methods, called on the host main thread and from a worker thread:
 * both give the same result (doubles bit for bit, host objects the same Java object), and the
 * worker's call was handed over to the main thread, except _find_next, which runs where it is
 * called.
 */
class AllNativeMethodsTest extends HostTest {
    interface Call {
        Object call(String run) throws Exception;
    }

    /** A row that makes a new object each run compares what kind of object it made. */
    record Row(String impl, String method, Call call, boolean makesNew) {
        Row(String impl, String method, Call call) {
            this(impl, method, call, false);
        }

        @Override
        public String toString() {
            return impl + "." + method;
        }
    }

    private static final Map<String, String> SIMPLE = Map.of(
            "Manager", "IdealizedBeamManager_impl",
            "Beam", "IdealizedBeam_impl",
            "Section", "IBeamSection_impl",
            "Sketch", "BeamSectionSketch_impl");

    static final Map<String, IBeamSection> sectionOf = new java.util.HashMap<>();
    static final Map<String, double[]> dimsOf = new java.util.HashMap<>();
    static String tName;
    static BeamSectionSketch sketchSection;
    static Sketch sketch;
    static Curve curve;
    static Material material;
    static IdealizedBeam beam;
    static final Point2d START = new Point2d(-0.0, 4.9e-322);
    static final Point2d END = new Point2d(Double.MIN_VALUE, -Double.MAX_VALUE);
    static final Vector3d ORIENT = new Vector3d(0.1 + 0.2, -0.0, Double.MIN_NORMAL);

    @BeforeAll
    static void fixture() throws Exception {
        startHost();
        for (Shapes s : Shapes.ALL) {
            sectionOf.put(s.shape(), s.add(manager, unique("every " + s), s.values(1)));
            dimsOf.put(s.shape(), s.values(1));
        }
        // Values at the edges of the doubles that the host accepts.
        dimsOf.put("Bar", new double[] {Double.MIN_VALUE, Double.MAX_VALUE});
        dimsOf.put("Rod", new double[] {0.1 + 0.2});
        Shapes.ALL.get(0).edit(sectionOf.get("Bar"), dimsOf.get("Bar"));
        Shapes.ALL.get(6).edit(sectionOf.get("Rod"), dimsOf.get("Rod"));
        tName = sectionOf.get("T").name();
        sketch = Host.newSketch(unique("every sketch"), new Point2d(0, 0), new Point2d(3, 0), new Point2d(0, 1.5));
        sketchSection = manager.addBeamSectionSketch(unique("every sketch section"), sketch);
        curve = Host.newCurve(unique("every curve"), new Vector3d(0, 0, 0), new Vector3d(0, 0, 1));
        material = Host.newMaterial(unique("every material"));
        beam = manager.addIdealizedBeam(curve);
        beam.setMaterial(material);
        beam.setSection(sectionOf.get("I"));
        beam.setMeshCollectorPrefix("every \u00e9\uD83D\uDE00");
        beam.setOffsetStart(START);
        beam.setOffsetEnd(END);
        beam.setXOffsetStart(-0.0);
        beam.setXOffsetEnd(4.9e-324);
        beam.setOrientationByVector(ORIENT, OrientAxis.Z, true, false);
    }

    static List<Row> rows() {
        List<Row> rows = new ArrayList<>();
        for (Shapes s : Shapes.ALL) {
            String impl = "BeamSection" + s.shape() + "_impl";
            for (String dim : s.dims()) {
                rows.add(new Row(impl, dim, run -> s.get(sectionOf.get(s.shape()), dim)));
            }
            rows.add(new Row(impl, "edit", run -> {
                s.edit(sectionOf.get(s.shape()), dimsOf.get(s.shape()));
                return null;
            }));
        }
        rows.add(new Row("Sketch", "sketch", run -> sketchSection.sketch()));
        rows.add(new Row("Sketch", "edit", run -> {
            sketchSection.edit(sketch);
            return null;
        }));
        rows.add(new Row("Sketch", "originBoundingBoxCenterOffset", run -> sketchSection.originBoundingBoxCenterOffset()));
        rows.add(new Row("Section", "name", run -> sectionOf.get("L").name()));
        rows.add(new Row("Section", "type", run -> sketchSection.type()));
        rows.add(new Row("IBeamSectionCollection_impl", "_find_next",
                run -> ((IteratorState) ((IBeamSectionCollection_impl) Host.sections())._find_next(new IteratorState())).current));
        rows.add(new Row("IdealizedBeamCollection_impl", "_find_next",
                run -> ((IteratorState) ((IdealizedBeamCollection_impl) Host.beams())._find_next(new IteratorState())).current));
        for (Shapes s : Shapes.ALL) {
            rows.add(new Row("Manager", "addBeamSection" + s.shape(),
                    run -> s.add(manager, unique("every add " + run), s.values(2)), true));
        }
        rows.add(new Row("Manager", "addBeamSectionSketch",
                run -> manager.addBeamSectionSketch(unique("every add " + run), sketch), true));
        rows.add(new Row("Manager", "getSection", run -> manager.getSection(tName)));
        rows.add(new Row("Manager", "addIdealizedBeam", run -> manager.addIdealizedBeam(
                Host.newCurve(unique("every add " + run), new Vector3d(0, 0, 0), new Vector3d(1, 1, 1))), true));
        rows.add(new Row("Manager", "getIdealizedBeam", run -> manager.getIdealizedBeam(curve)));
        rows.add(new Row("Beam", "curve", run -> beam.curve()));
        rows.add(new Row("Beam", "material", run -> beam.material()));
        rows.add(new Row("Beam", "setMaterial", run -> set(() -> beam.setMaterial(material))));
        rows.add(new Row("Beam", "section", run -> beam.section()));
        rows.add(new Row("Beam", "setSection", run -> set(() -> beam.setSection(sectionOf.get("I")))));
        rows.add(new Row("Beam", "meshCollectorPrefix", run -> beam.meshCollectorPrefix()));
        rows.add(new Row("Beam", "setMeshCollectorPrefix", run -> set(() -> beam.setMeshCollectorPrefix("every \u00e9\uD83D\uDE00"))));
        rows.add(new Row("Beam", "offsetStart", run -> beam.offsetStart()));
        rows.add(new Row("Beam", "setOffsetStart", run -> set(() -> beam.setOffsetStart(START))));
        rows.add(new Row("Beam", "offsetEnd", run -> beam.offsetEnd()));
        rows.add(new Row("Beam", "setOffsetEnd", run -> set(() -> beam.setOffsetEnd(END))));
        rows.add(new Row("Beam", "xoffsetStart", run -> beam.xoffsetStart()));
        rows.add(new Row("Beam", "setXOffsetStart", run -> set(() -> beam.setXOffsetStart(-0.0))));
        rows.add(new Row("Beam", "xoffsetEnd", run -> beam.xoffsetEnd()));
        rows.add(new Row("Beam", "setXOffsetEnd", run -> set(() -> beam.setXOffsetEnd(4.9e-324))));
        rows.add(new Row("Beam", "getOrientationByVector", run -> beam.getOrientationByVector().toString()));
        rows.add(new Row("Beam", "setOrientationByVector",
                run -> set(() -> beam.setOrientationByVector(ORIENT, OrientAxis.Z, true, false))));
        return rows.stream().map(r -> new Row(SIMPLE.getOrDefault(r.impl, r.impl), r.method, r.call, r.makesNew))
                .toList();
    }

    private static Object set(ThrowingRunnable setter) throws Exception {
        setter.run();
        return null;
    }

    /** What a newly made object is, since each run makes another. */
    private static String kind(Object made) {
        return made.getClass().getSimpleName() + (made instanceof IBeamSection s ? " " + s.type() : "");
    }

    /** Doubles compare by their bits; points and vectors by value; host objects by identity. */
    private static Object comparable(Object value) {
        if (value instanceof Double d) return "bits " + Long.toHexString(Double.doubleToRawLongBits(d));
        if (value instanceof Point2d p) {
            return "point " + Long.toHexString(Double.doubleToRawLongBits(p.x)) + " "
                    + Long.toHexString(Double.doubleToRawLongBits(p.y));
        }
        return value;
    }

    static Stream<Row> everyRow() {
        return rows().stream();
    }

    @Test
    void theTableHoldsEveryNativeMethodOfTheFifteenClasses() throws Exception {
        TreeSet<String> declared = new TreeSet<>();
        for (String name : new String[] {"BeamSectionBar", "BeamSectionBox", "BeamSectionChan", "BeamSectionHexa",
                "BeamSectionI", "BeamSectionL", "BeamSectionRod", "BeamSectionSketch", "BeamSectionT",
                "BeamSectionTube", "IBeamSection", "IBeamSectionCollection", "IdealizedBeamCollection",
                "IdealizedBeamManager", "IdealizedBeam"}) {
            for (Method m : Class.forName("velkor.cadcaeprep." + name + "_impl").getDeclaredMethods()) {
                if (Modifier.isNative(m.getModifiers())) declared.add(name + "_impl." + m.getName());
            }
        }
        TreeSet<String> tabled = new TreeSet<>();
        for (Row r : rows()) tabled.add(r.toString());
        assertEquals(76, declared.size());
        assertEquals(declared, tabled);
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("everyRow")
    void givesTheSameOnTheMainThreadAndFromAnotherThread(Row row) throws Exception {
        Object onMain = On.MAIN_THREAD.call(() -> row.call.call("main"));
        long deferredBefore = HostControl.deferredCalls();
        Object fromWorker = On.WORKER_THREAD.call(() -> row.call.call("worker"));
        long deferred = HostControl.deferredCalls() - deferredBefore;

        if (row.makesNew) {
            assertEquals(kind(onMain), kind(fromWorker));
        } else if (onMain instanceof HostObject) {
            assertSame(onMain, fromWorker);
        } else {
            assertEquals(comparable(onMain), comparable(fromWorker));
        }
        assertEquals(row.method.equals("_find_next") ? 0 : 1, deferred, "calls handed to the host main thread");
    }
}
