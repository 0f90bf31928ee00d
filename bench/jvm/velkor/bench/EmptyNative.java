package velkor.bench;

/** A native method shaped like {@code BeamSectionBar_impl.h} that does nothing: the floor of a JNI call. */
public final class EmptyNative {
    static {
        System.load(System.getProperty("velkor.bench.native"));
    }

    public native double h();

    /** Heap allocations made so far on the calling thread, or -1 without the preloaded counter. */
    public static native long threadAllocations();

    /** One hand-over to the host main thread that does nothing there. */
    public static native void handOver();

    public static native void handOverReading();

    /** Holds the calling thread to one CPU; false if the system refused. */
    public static native boolean pin(int cpu);
}
