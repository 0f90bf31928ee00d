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
    // Set by HostApplication before the program starts, which may call start() at once.
    private static volatile boolean applicationServes;

    private Host() {}

    static synchronized void loadLibraries() {
        if (loaded) return;
        String dir = System.getProperty("velkor.library.dir");
        for (String name : new String[] {"velkorhost", "velkorjava_cadcaeprep"}) {
            try {
                if (dir == null) {
                    System.loadLibrary(name);
                } else {
                    System.load(new java.io.File(dir, System.mapLibraryName(name)).getAbsolutePath());
                }
            } catch (UnsatisfiedLinkError e) {
                // The JVM's text names the library and the path, not what to give it.
                UnsatisfiedLinkError said = new UnsatisfiedLinkError(e.getMessage() + ": give the folder of the host's"
                        + " libraries (lib/ of the build or the installed tree) with -Djava.library.path=<folder>"
                        + " or -Dvelkor.library.dir=<folder>, or run the program under velkor-host");
                said.initCause(e);
                throw said;
            }
        }
        loaded = true;
    }

    /**
     * Loads the native libraries and starts the host layer and its main thread, once; later calls
     * return at once. Every other public method of this class calls it first, so a program need not;
     * calling it at the start makes a missing library fail there, before the program has done
     * anything.
     *
     * @throws UnsatisfiedLinkError when the native libraries are not found: give their folder with
     *     {@code -Djava.library.path} or {@code -Dvelkor.library.dir} ({@code velkor-host} does)
     * @throws IllegalStateException when the host main thread has stopped
     */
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
        } else if (!applicationServes) {
            // Nothing would ever serve: waiting would hang for ever.
            throw new IllegalStateException(
                    "velkor.host.mainThread=application is set, but no application gives the host its main thread:"
                            + " run the program in velkor-host, or leave the property unset so that Host.start()"
                            + " starts a main thread of its own");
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

    /** Says that the calling application will give its main thread to the host through {@link #serve()}. */
    static void applicationWillServe() {
        applicationServes = true;
    }

    /**
     * Ends {@link #serve()} once the calls queued so far have run; later calls from other threads fail.
     * Waits for {@link #serve()} to have begun: a program that ends at once may end before it, and a
     * stop asked for earlier would be lost.
     */
    static void stopServing() {
        awaitMainThread0();
        stopServing0();
    }

    private static synchronized HostRemotingProtocol protocol() {
        start();
        return protocol;
    }

    /**
     * The beam manager, which makes and finds sections and idealized beams. Starts the host first.
     *
     * @return the manager, the same object each time
     */
    public static IdealizedBeamManager manager() {
        return (IdealizedBeamManager) protocol().peer(HostRemotingProtocol.MANAGER, HostRemotingProtocol.MANAGER_TAG);
    }

    /**
     * All beam sections of the model, in the order they were made. Starts the host first.
     *
     * @return the collection, walked anew by each iterator
     */
    public static IBeamSectionCollection sections() {
        return (IBeamSectionCollection)
                protocol().peer(HostRemotingProtocol.SECTION_COLLECTION, HostRemotingProtocol.SECTION_COLLECTION_TAG);
    }

    /**
     * All idealized beams of the model, in the order they were made. Starts the host first.
     *
     * @return the collection, walked anew by each iterator
     */
    public static IdealizedBeamCollection beams() {
        return (IdealizedBeamCollection)
                protocol().peer(HostRemotingProtocol.BEAM_COLLECTION, HostRemotingProtocol.BEAM_COLLECTION_TAG);
    }

    /**
     * Makes a straight curve between two distinct points, on which an idealized beam can be made.
     * Starts the host first.
     *
     * @param name the curve's name; not empty or blank
     * @param start the start point, in the model's global frame and unit of geometry
     * @param end the end point, distinct from start
     * @return the new curve
     * @throws NullPointerException when an argument is null
     * @throws velkor.VelkException {@link velkor.VelkException#BAD_NAME} for an empty or blank
     *     name, {@link velkor.VelkException#BAD_VALUE} for equal or non-finite points
     */
    public static Curve newCurve(String name, Vector3d start, Vector3d end) {
        requireNonNull(name, "newCurve", "name");
        requireNonNull(start, "newCurve", "start");
        requireNonNull(end, "newCurve", "end");
        HostRemotingProtocol p = protocol();
        int tag = newCurve0(name, coordinates(start), coordinates(end));
        return (Curve) p.peer(HostRemotingProtocol.CURVE, tag);
    }

    /**
     * Makes a material. Starts the host first.
     *
     * @param name the material's name; not empty or blank
     * @return the new material
     * @throws NullPointerException when name is null
     * @throws velkor.VelkException {@link velkor.VelkException#BAD_NAME} for an empty or blank name
     */
    public static Material newMaterial(String name) {
        requireNonNull(name, "newMaterial", "name");
        HostRemotingProtocol p = protocol();
        return (Material) p.peer(HostRemotingProtocol.MATERIAL, newMaterial0(name));
    }

    /**
     * Makes a sketch: a closed outline through the points in order, the shape of a sketch section.
     * Starts the host first.
     *
     * @param name the sketch's name; not empty or blank
     * @param outline at least three finite points, in the unit of the section dimensions
     * @return the new sketch
     * @throws NullPointerException when name, outline or one of its points is null
     * @throws velkor.VelkException {@link velkor.VelkException#BAD_NAME} for an empty or blank
     *     name, {@link velkor.VelkException#BAD_VALUE} for fewer than three points or a non-finite
     *     one
     */
    public static Sketch newSketch(String name, Point2d... outline) {
        requireNonNull(name, "newSketch", "name");
        requireNonNull(outline, "newSketch", "outline");
        for (int i = 0; i < outline.length; i++) requireNonNull(outline[i], "newSketch", "outline[" + i + "]");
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
     * default, the waiting call is reported on stderr). Starts the host first.
     *
     * @param <T> the type of the result
     * @param task the calls to run; not null
     * @return what the task returned
     * @throws Exception what the task threw
     */
    @SuppressWarnings("unchecked")
    public static <T> T onMainThread(Callable<T> task) throws Exception {
        requireNonNull(task, "onMainThread", "task");
        protocol();
        return (T) runOnMainThread0(task);
    }

    /**
     * As {@link #onMainThread(Callable)}, for a task without a result.
     *
     * @param task the calls to run; not null
     */
    public static void onMainThread(Runnable task) {
        requireNonNull(task, "onMainThread", "task");
        protocol();
        runOnMainThread0(() -> {
            task.run();
            return null;
        });
    }

    /**
     * Whether the calling thread is the host main thread, where host calls run without hand-over.
     * Starts the host first.
     *
     * @return true on the host main thread
     */
    public static boolean isMainThread() {
        protocol();
        return isMainThread0();
    }

    static String nameOf(HostObject object) {
        return name0(object.tag());
    }

    private static double[] coordinates(Vector3d v) {
        return new double[] {v.x, v.y, v.z};
    }

    // The rule of every method of the API: a null argument names the method and the parameter.
    private static void requireNonNull(Object value, String method, String parameter) {
        if (value == null) throw new NullPointerException("Host." + method + ": " + parameter + " must not be null");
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
