package velkor.reliability;

/** The suite's own natives, beside the host layer's control surface. */
final class Natives {
    private Natives() {}

    static {
        System.loadLibrary("velkor_reliability_natives");
    }

    /** Runs the static no-argument method of the class on the host main thread. */
    static boolean onHostMainThread(Class<?> cls, String method) {
        return onHostMainThread0(cls, method);
    }

    /** What a raw call of an exported no-argument method gave: its value and the exception left pending. */
    record Outcome(Object value, Throwable pending) {}

    static Outcome call(String symbol, Object self, boolean objectResult) {
        Object[] both = call0(symbol, self, objectResult);
        if (both == null) throw new IllegalArgumentException("the library exports no " + symbol);
        return new Outcome(both[0], (Throwable) both[1]);
    }

    /** The file of the library whose function handles the signal, or SIG_DFL or SIG_IGN. */
    static String handlerOf(int signal) {
        return handlerOf0(signal);
    }

    private static native String handlerOf0(int signal);
    private static native boolean onHostMainThread0(Class<?> cls, String method);
    private static native Object[] call0(String symbol, Object self, boolean objectResult);
}
