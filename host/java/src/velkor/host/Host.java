package velkor.host;

import java.util.concurrent.Callable;
import velkor.Curve;
import velkor.HostObject;
import velkor.Material;
import velkor.Point2d;
import velkor.Sketch;
import velkor.Vector3d;
import velkor.cadcaeprep.IBeamSectionCollection;
import velkor.cadcaeprep.IdealizedBeamCollection;
import velkor.cadcaeprep.IdealizedBeamManager;

/**
 * The entry point to the host: starts the host layer and its main thread, gives the beam manager
 * and the two collections, builds curves, materials and sketches, and runs code on the host main
 * thread.
 *
 * <p>The native libraries are found on {@code java.library.path}, or in the folder named by the
 * system property {@code velkor.library.dir}. The property {@code velkor.host.wrongUniqueId} (a
 * comma-separated list of interface names) makes those interfaces report a wrong unique ID from
 * the start, for tests in a child JVM.
 *
 * <p>The host main thread is a daemon thread of the host layer named {@code velkor-host-main}. An
 * application that embeds the JVM and provides the main thread itself sets the system property
 * {@code velkor.host.mainThread=application} and serves on that thread (see {@link
 * HostApplication}); {@link #start()} then waits until it serves.
 */
public final class Host {
    private static HostRemotingProtocol protocol;
    private static boolean loaded;

    private Host() {}

    static synchronized void loadLibraries() {
        if (loaded) return;
        String dir = System.getProperty("velkor.library.dir");
        for (String name : new String[] {"velkorhost", "velkorjava_cadcaeprep"}) {
            if (dir == null) {
                System.loadLibrary(name);
            } else {
                System.load(new java.io.File(dir, System.mapLibraryName(name)).getAbsolutePath());
            }
        }
        loaded = true;
    }

    /** Starts the host layer once; later calls return at once. */
    public static synchronized void start() {
        if (protocol != null) return;
        loadLibraries();
        String wrong = System.getProperty("velkor.host.wrongUniqueId");
        if (wrong != null) {
            for (String name : wrong.split(",")) {
                if (!name.isBlank()) HostControl.reportWrongUniqueId(name.trim(), true);
            }
        }
        start0();
        String stall = System.getProperty("velkor.host.stallReportSeconds");
        if (stall != null) {
            try {
                reportStallsAfter0(Double.parseDouble(stall.trim()));
            } catch (NumberFormatException e) {
                // A value that is no number leaves the default of 10 s.
            }
        }
        if (!"application".equals(System.getProperty("velkor.host.mainThread"))) {
            // Its loop runs inside serve0, so that classes are found through this class's loader.
            Thread main = new Thread(Host::serve0, "velkor-host-main");
            main.setDaemon(true);
            main.start();
        }
        if (!awaitMainThread0()) throw new IllegalStateException("the host main thread has stopped");
        protocol = new HostRemotingProtocol();
    }

    /**
     * Makes the calling thread the host main thread and serves host calls on it until {@link
     * #stopServing()}. Load the libraries first, before any other thread may call {@link #start()}:
     * that waits for the main thread while holding this class's lock.
     */
    static void serve() {
        serve0();
    }

    /** Ends {@link #serve()} once the calls queued so far have run; later calls from other threads fail. */
    static void stopServing() {
        stopServing0();
    }

    private static synchronized HostRemotingProtocol protocol() {
        start();
        return protocol;
    }

    public static IdealizedBeamManager manager() {
        return (IdealizedBeamManager) protocol().peer(HostRemotingProtocol.MANAGER, HostRemotingProtocol.MANAGER_TAG);
    }

    public static IBeamSectionCollection sections() {
        return (IBeamSectionCollection)
                protocol().peer(HostRemotingProtocol.SECTION_COLLECTION, HostRemotingProtocol.SECTION_COLLECTION_TAG);
    }

    public static IdealizedBeamCollection beams() {
        return (IdealizedBeamCollection)
                protocol().peer(HostRemotingProtocol.BEAM_COLLECTION, HostRemotingProtocol.BEAM_COLLECTION_TAG);
    }

    /** A straight curve between two distinct points. */
    public static Curve newCurve(String name, Vector3d start, Vector3d end) {
        HostRemotingProtocol p = protocol();
        int tag = newCurve0(name, coordinates(start), coordinates(end));
        return (Curve) p.peer(HostRemotingProtocol.CURVE, tag);
    }

    public static Material newMaterial(String name) {
        HostRemotingProtocol p = protocol();
        return (Material) p.peer(HostRemotingProtocol.MATERIAL, newMaterial0(name));
    }

    /** A sketch whose outline runs through at least three points. */
    public static Sketch newSketch(String name, Point2d... outline) {
        HostRemotingProtocol p = protocol();
        double[] xy = new double[outline.length * 2];
        for (int i = 0; i < outline.length; i++) {
            xy[2 * i] = outline[i].x;
            xy[2 * i + 1] = outline[i].y;
        }
        return (Sketch) p.peer(HostRemotingProtocol.SKETCH, newSketch0(name, xy));
    }

    /**
     * Runs the task on the host main thread and returns its result; its exception is thrown here.
     * Host calls made inside the task run directly, without hand-over. A task that waits for
     * another thread's host call never ends (after {@code velkor.host.stallReportSeconds}, 10 by
     * default, the waiting call is reported on stderr).
     */
    @SuppressWarnings("unchecked")
    public static <T> T onMainThread(Callable<T> task) throws Exception {
        protocol();
        return (T) runOnMainThread0(task);
    }

    /** As {@link #onMainThread(Callable)}, for a task without a result. */
    public static void onMainThread(Runnable task) {
        protocol();
        runOnMainThread0(() -> {
            task.run();
            return null;
        });
    }

    public static boolean isMainThread() {
        protocol();
        return isMainThread0();
    }

    static String nameOf(HostObject object) {
        return name0(object.tag());
    }

    private static double[] coordinates(Vector3d v) {
        if (v == null) throw new NullPointerException("a curve end point is null");
        return new double[] {v.x, v.y, v.z};
    }

    private static native boolean start0();
    private static native void serve0();
    private static native void stopServing0();
    private static native void reportStallsAfter0(double seconds);
    private static native boolean awaitMainThread0();
    private static native boolean isMainThread0();
    private static native int newCurve0(String name, double[] start, double[] end);
    private static native int newMaterial0(String name);
    private static native int newSketch0(String name, double[] outline);
    private static native String name0(int tag);
    private static native Object runOnMainThread0(Callable<?> task);
}
