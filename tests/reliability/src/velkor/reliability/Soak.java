package velkor.reliability;

import java.io.IOException;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import java.util.SplittableRandom;
import java.util.TreeMap;
import java.util.concurrent.Callable;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import velkor.Curve;
import velkor.host.Host;
import velkor.host.HostControl;
import velkor.host.HostControl.Fault;
import velkor.IteratorState;
import velkor.Material;
import velkor.NativeFaultException;
import velkor.Point2d;
import velkor.Sketch;
import velkor.Vector3d;
import velkor.VelkException;
import velkor.cadcaeprep.BeamSectionSketch;
import velkor.cadcaeprep.IBeamSection;
import velkor.cadcaeprep.IBeamSectionCollection_impl;
import velkor.cadcaeprep.IdealizedBeam;
import velkor.cadcaeprep.IdealizedBeamCollection_impl;
import velkor.cadcaeprep.IdealizedBeamManager;
import velkor.cadcaeprep.OrientationByVector.OrientAxis;

/**
 * Sixteen threads call all 76 methods in a random mix, a fixed number of times, with failures of
 * every kind injected into some calls. Each thread injects only into the operations it owns, and
 * always calls the operation right after, so every injected failure is taken by exactly one call
 * (its own or another thread's): the failures raised, counted by kind, must equal those injected.
 */
final class Soak {
    private Soak() {}

    static final int THREADS = 16;
    static final int ROUNDS = 10;
    static final int WARM_UP_ROUNDS = 3;
    static final int CALLS_PER_ROUND = 10_000;  // per thread
    static final int MAKE_ONE_IN = 50;
    /** Resident memory may grow this much from the end of the warm-up to the end. */
    static final long RSS_TOLERANCE_KB = 8 * 1024;

    static final String PREFIX = "Velkor.CADCAEPrep.";

    /**
     * A parametric shape: its name in the Java API, its dimensions in argument order and sizes
     * that describe a section (parts thinner than what holds them).
     */
    record Shape(String name, List<String> dims, double[] sizes) {
        Shape(String name, String... dims) {
            this(name, Arrays.stream(dims).map(d -> d.split(" ")[0]).toList(),
                    Arrays.stream(dims).mapToDouble(d -> Double.parseDouble(d.split(" ")[1])).toArray());
        }

        String iface() {
            return PREFIX + "BeamSection" + name;
        }

        Class<?> api() throws ClassNotFoundException {
            return Class.forName("velkor.cadcaeprep.BeamSection" + name);
        }
    }

    static final List<Shape> SHAPES = List.of(new Shape("Bar", "w 2", "h 3"),
            new Shape("Box", "w 8", "h 6", "ttb 1", "tss 2"), new Shape("Chan", "w 4", "h 8", "tw 1", "tf 2"),
            new Shape("Hexa", "ws 2", "w 3.4", "h 4"), new Shape("I", "h 10", "wbf 6", "wtf 5", "tw 1", "tbf 2", "ttf 3"),
            new Shape("L", "lv 8", "lh 6", "th 1", "tv 2"), new Shape("Rod", "r 2"),
            new Shape("T", "w 6", "h 8", "tf 2", "tw 1"), new Shape("Tube", "ro 4", "ri 3"));

    interface Body {
        void run() throws Exception;
    }

    /** One native method: the host operation it reaches, and a call that checks what it gives. */
    record Row(String iface, String operation, Body body) {
        String key() {
            return iface + "#" + operation;
        }

        boolean makesNew() {
            return operation.startsWith("add");
        }
    }

    static Object invoke(Method method, Object target, Object... args) throws Exception {
        try {
            return method.invoke(target, args);
        } catch (InvocationTargetException e) {
            if (e.getCause() instanceof Exception x) throw x;
            throw (Error) e.getCause();
        }
    }

    static void expect(Object expected, Object actual, String what) {
        Checks.equal(expected, actual, what);
    }

    /** The objects of one thread, with values that its setters write again and its getters read. */
    static List<Row> rows(int t) throws Exception {
        IdealizedBeamManager manager = Host.manager();
        String me = "soak " + t + " ";
        List<Row> rows = new ArrayList<>();
        int[] made = {0};
        for (Shape s : SHAPES) {
            double[] v = new double[s.dims.size()];
            for (int i = 0; i < v.length; i++) v[i] = (t + 1) * s.sizes[i] + 0.125 * (i + 1);
            Class<?>[] types = new Class<?>[v.length];
            Arrays.fill(types, double.class);
            Class<?>[] addTypes = new Class<?>[v.length + 1];
            Arrays.fill(addTypes, double.class);
            addTypes[0] = String.class;
            Method add = IdealizedBeamManager.class.getMethod("addBeamSection" + s.name, addTypes);
            Object[] addArgs = new Object[v.length + 1];
            for (int i = 0; i < v.length; i++) addArgs[i + 1] = v[i];
            addArgs[0] = me + s.name;
            Object section = invoke(add, manager, addArgs);
            for (int i = 0; i < v.length; i++) {
                Method get = s.api().getMethod(s.dims.get(i));
                double value = v[i];
                rows.add(new Row(s.iface(), s.dims.get(i), () -> expect(value, invoke(get, section), s + " " + get)));
            }
            Method edit = s.api().getMethod("edit", types);
            Object[] editArgs = Arrays.stream(v).boxed().toArray();
            rows.add(new Row(s.iface(), "edit", () -> invoke(edit, section, editArgs)));
            rows.add(new Row(PREFIX + "IdealizedBeamManager", add.getName(), () -> {
                addArgs[0] = me + "made " + made[0]++;
                Checks.that(s.api().isInstance(invoke(add, manager, addArgs)), "a new " + s.name + " section");
            }));
        }
        Sketch sketch = Host.newSketch(me + "sketch", new Point2d(0, 0), new Point2d(t + 1, 0), new Point2d(0, 1));
        BeamSectionSketch sketched = manager.addBeamSectionSketch(me + "sketch section", sketch);
        Point2d center = sketched.originBoundingBoxCenterOffset();
        String sketchIface = PREFIX + "BeamSectionSketch";
        rows.add(new Row(sketchIface, "sketch", () -> expect(sketch, sketched.sketch(), "sketch")));
        rows.add(new Row(sketchIface, "edit", () -> sketched.edit(sketch)));
        rows.add(new Row(sketchIface, "originBoundingBoxCenterOffset",
                () -> expect(center, sketched.originBoundingBoxCenterOffset(), "bounding box center")));
        rows.add(new Row(PREFIX + "IBeamSection", "name",
                () -> expect(me + "sketch section", sketched.name(), "name")));
        rows.add(new Row(PREFIX + "IBeamSection", "type",
                () -> expect(IBeamSection.Sectiontype.SKETCH, sketched.type(), "type")));
        IBeamSectionCollection_impl sections = (IBeamSectionCollection_impl) Host.sections();
        IdealizedBeamCollection_impl beams = (IdealizedBeamCollection_impl) Host.beams();
        rows.add(new Row(PREFIX + "IBeamSectionCollection", "step", () -> Checks.that(
                ((IteratorState) sections._find_next(new IteratorState())).current instanceof IBeamSection,
                "a first section")));
        rows.add(new Row(PREFIX + "IdealizedBeamCollection", "step", () -> Checks.that(
                ((IteratorState) beams._find_next(new IteratorState())).current instanceof IdealizedBeam,
                "a first beam")));
        rows.add(new Row(PREFIX + "IdealizedBeamManager", "addBeamSectionSketch", () -> Checks.that(
                manager.addBeamSectionSketch(me + "made " + made[0]++, sketch) != null, "a new sketch section")));
        IBeamSection named = manager.getSection(me + "T");
        rows.add(new Row(PREFIX + "IdealizedBeamManager", "getSection",
                () -> Checks.that(manager.getSection(me + "T") == named, "the section of the name")));

        Curve curve = Host.newCurve(me + "curve", new Vector3d(0, 0, 0), new Vector3d(0, 0, t + 1));
        Material material = Host.newMaterial(me + "material");
        IdealizedBeam beam = manager.addIdealizedBeam(curve);
        Point2d start = new Point2d(t, -t);
        Point2d end = new Point2d(0.5, t);
        String prefix = me + "\u00e9";
        Vector3d vector = new Vector3d(t + 1, 1, 0);
        beam.setMaterial(material);
        beam.setSection(named);
        beam.setMeshCollectorPrefix(prefix);
        beam.setOffsetStart(start);
        beam.setOffsetEnd(end);
        beam.setXOffsetStart(t * 0.25);
        beam.setXOffsetEnd(-t);
        beam.setOrientationByVector(vector, OrientAxis.Y, true, false);
        String orientation = beam.getOrientationByVector().toString();
        String manage = PREFIX + "IdealizedBeamManager";
        rows.add(new Row(manage, "addIdealizedBeam", () -> Checks.that(manager.addIdealizedBeam(Host.newCurve(
                me + "made " + made[0]++, new Vector3d(0, 0, 0), new Vector3d(1, 0, 0))) != null, "a new beam")));
        rows.add(new Row(manage, "getIdealizedBeam",
                () -> Checks.that(manager.getIdealizedBeam(curve) == beam, "beam")));
        String b = PREFIX + "IdealizedBeam";
        rows.add(new Row(b, "curve", () -> Checks.that(beam.curve() == curve, "curve")));
        rows.add(new Row(b, "material", () -> Checks.that(beam.material() == material, "material")));
        rows.add(new Row(b, "setMaterial", () -> beam.setMaterial(material)));
        rows.add(new Row(b, "section", () -> Checks.that(beam.section() == named, "section")));
        rows.add(new Row(b, "setSection", () -> beam.setSection(named)));
        rows.add(new Row(b, "meshCollectorPrefix", () -> expect(prefix, beam.meshCollectorPrefix(), "prefix")));
        rows.add(new Row(b, "setMeshCollectorPrefix", () -> beam.setMeshCollectorPrefix(prefix)));
        rows.add(new Row(b, "offsetStart", () -> expect(start, beam.offsetStart(), "offset start")));
        rows.add(new Row(b, "setOffsetStart", () -> beam.setOffsetStart(start)));
        rows.add(new Row(b, "offsetEnd", () -> expect(end, beam.offsetEnd(), "offset end")));
        rows.add(new Row(b, "setOffsetEnd", () -> beam.setOffsetEnd(end)));
        rows.add(new Row(b, "xoffsetStart", () -> expect(t * 0.25, beam.xoffsetStart(), "x-offset start")));
        rows.add(new Row(b, "setXOffsetStart", () -> beam.setXOffsetStart(t * 0.25)));
        rows.add(new Row(b, "xoffsetEnd", () -> expect((double) -t, beam.xoffsetEnd(), "x-offset end")));
        rows.add(new Row(b, "setXOffsetEnd", () -> beam.setXOffsetEnd(-t)));
        rows.add(new Row(b, "getOrientationByVector",
                () -> expect(orientation, beam.getOrientationByVector().toString(), "orientation")));
        rows.add(new Row(b, "setOrientationByVector",
                () -> beam.setOrientationByVector(vector, OrientAxis.Y, true, false)));
        return rows;
    }

    /** A failure to inject and the name of what it raises. */
    record Failure(Fault fault, int code, String raised) {}

    static final List<Failure> FAILURES = List.of(new Failure(Fault.STATUS, 7001, "status 7001"),
            new Failure(Fault.ORV_EXCEPTION, 7002, "status 7002"), new Failure(Fault.NULL_WRITE, 0, "signal 11"),
            new Failure(Fault.UNMAPPED_READ, 0, "signal 11"), new Failure(Fault.DIVIDE_BY_ZERO, 0, "signal 8"),
            new Failure(Fault.ILLEGAL_INSTRUCTION, 0, "signal 4"),
            new Failure(Fault.RUNTIME_ERROR, 0, "std::runtime_error"),
            new Failure(Fault.FOREIGN_THROW, 0, "ForeignThrow"));

    /** The name of what a failed call raised, or null for anything else. */
    static String raised(Exception e) {
        if (e instanceof VelkException v && (v.code() == 7001 || v.code() == 7002)) return "status " + v.code();
        if (e instanceof NativeFaultException n) {
            if (n.signal() != 0) return "signal " + n.signal();
            if (n.getMessage().contains("std::runtime_error: injected failure 0")) return "std::runtime_error";
            if (n.getMessage().contains("ForeignThrow")) return "ForeignThrow";
        }
        return null;
    }

    static final class Tally {
        long calls;
        long succeeded;
        final Map<String, Long> injected = new TreeMap<>();
        final Map<String, Long> raised = new TreeMap<>();
        final List<String> wrong = new ArrayList<>();

        void add(Tally other) {
            calls += other.calls;
            succeeded += other.succeeded;
            other.injected.forEach((k, n) -> injected.merge(k, n, Long::sum));
            other.raised.forEach((k, n) -> raised.merge(k, n, Long::sum));
            wrong.addAll(other.wrong);
        }
    }

    /** Rarely a row that makes a new object, so that the model's own growth stays far below the tolerance. */
    static Row pick(List<Row> rows, SplittableRandom random) {
        Row row = rows.get(random.nextInt(rows.size()));
        while (row.makesNew() && random.nextInt(MAKE_ONE_IN) != 0) row = rows.get(random.nextInt(rows.size()));
        return row;
    }

    static Tally round(int t, List<Row> rows, List<Row> owned, SplittableRandom random) {
        Tally tally = new Tally();
        for (int i = 0; i < CALLS_PER_ROUND; i++) {
            Row row = pick(rows, random);
            if (owned.contains(row) && random.nextInt(3) == 0) {
                // A collection step runs on the host main thread outside any guard when the walk is
                // made from another thread, so it only gets statuses.
                Failure f = row.operation.equals("step") ? FAILURES.get(0)
                        : FAILURES.get(random.nextInt(FAILURES.size()));
                HostControl.injectNext(row.iface, row.operation, f.fault, f.code);
                tally.injected.merge(f.raised, 1L, Long::sum);
            }
            tally.calls++;
            try {
                if (i % 8 == 0) {
                    Host.onMainThread(() -> {
                        row.body.run();
                        return null;
                    });
                } else {
                    row.body.run();
                }
                tally.succeeded++;
            } catch (Exception e) {
                String name = raised(e);
                if (name != null) {
                    tally.raised.merge(name, 1L, Long::sum);
                } else if (tally.wrong.size() < 5) {
                    tally.wrong.add("thread " + t + ", " + row.key() + ": " + e);
                }
            } catch (AssertionError e) {
                if (tally.wrong.size() < 5) tally.wrong.add("thread " + t + ", " + row.key() + ": " + e.getMessage());
            }
        }
        return tally;
    }

    static long residentKb() throws IOException {
        for (String line : Files.readAllLines(Path.of("/proc/self/status"))) {
            if (line.startsWith("VmRSS:")) return Long.parseLong(line.replaceAll("[^0-9]", ""));
        }
        throw new IOException("no VmRSS in /proc/self/status");
    }

    static String run() throws Exception {
        List<List<Row>> rows = new ArrayList<>();
        for (int t = 0; t < THREADS; t++) rows.add(rows(t));
        Checks.equal(76, rows.get(0).size(), "methods in the mix");
        Checks.equal(76L, rows.get(0).stream().map(Row::key).distinct().count(), "operations in the mix");
        List<List<Row>> owned = new ArrayList<>();
        for (int t = 0; t < THREADS; t++) {
            List<Row> mine = new ArrayList<>();
            for (int r = 0; r < 76; r++) {
                if (r % THREADS == t) mine.add(rows.get(t).get(r));
            }
            owned.add(mine);
        }
        long operations = HostControl.hostOperations();
        List<SplittableRandom> randoms = new ArrayList<>();
        for (int t = 0; t < THREADS; t++) randoms.add(new SplittableRandom(t));
        ExecutorService pool = Executors.newFixedThreadPool(THREADS);
        Tally total = new Tally();
        long[] rss = new long[ROUNDS];
        try {
            for (int r = 0; r < ROUNDS; r++) {
                List<Future<Tally>> done = new ArrayList<>();
                for (int t = 0; t < THREADS; t++) {
                    int thread = t;
                    done.add(pool.submit((Callable<Tally>) () -> round(thread, rows.get(thread), owned.get(thread),
                            randoms.get(thread))));
                }
                for (Future<Tally> d : done) total.add(d.get());
                System.gc();
                rss[r] = residentKb();
            }
        } finally {
            pool.shutdown();
        }
        Checks.equal(List.of(), total.wrong, "calls that failed otherwise than injected");
        Checks.equal((long) THREADS * ROUNDS * CALLS_PER_ROUND, total.calls, "calls made");
        Checks.equal(total.calls, HostControl.hostOperations() - operations, "host operations run (none lost)");
        Checks.equal(total.injected, total.raised, "failures raised by kind against those injected");
        long failed = total.raised.values().stream().mapToLong(Long::longValue).sum();
        Checks.equal(total.calls, total.succeeded + failed, "calls that returned or raised");
        long growth = rss[ROUNDS - 1] - rss[WARM_UP_ROUNDS - 1];
        Checks.that(growth < RSS_TOLERANCE_KB, "resident memory grew by " + growth + " kB after the warm-up, "
                + Arrays.toString(rss));
        return "calls " + total.calls + ", failures " + failed + " " + total.raised + ", resident kB by round "
                + Arrays.toString(rss) + " (growth after warm-up " + growth + " kB)";
    }
}
