package velkor.host;

import java.lang.annotation.Native;
import java.util.ArrayList;
import java.util.List;

/**
 * What tests observe and steer in the host layer: counters, the operation log, and failures
 * injected into the next calls of a chosen operation.
 *
 * <p>An operation is named by its interface ("Velkor.CADCAEPrep.BeamSectionBar") and its name as
 * in the Java API ("w", "edit", "addBeamSectionRod"; "step" for a collection step), or by the
 * interface "ORVJni" and a bridge service ("ToText", "GetEnumValue", "RunAsDeferred", ...).
 */
public final class HostControl {
    static {
        Host.loadLibraries();
    }

    private HostControl() {}

    // Numbers shared with the host layer's C++ through the header javac -h writes.
    @Native static final int TEXTS_ALIVE = 0;
    @Native static final int GLOBAL_REFS = 1;
    @Native static final int HOST_OPERATIONS = 2;
    @Native static final int OFF_MAIN_OPERATIONS = 3;
    @Native static final int DEFERRED_CALLS = 4;
    @Native static final int FAULTS_FILTERED = 5;
    @Native static final int CALLS_STARTED = 6;

    @Native static final int FAULT_STATUS = 0;
    @Native static final int FAULT_ORV_EXCEPTION = 1;
    @Native static final int FAULT_NULL_WRITE = 2;
    @Native static final int FAULT_RUNTIME_ERROR = 3;
    @Native static final int FAULT_FOREIGN_THROW = 4;
    @Native static final int FAULT_UNMAPPED_READ = 5;
    @Native static final int FAULT_DIVIDE_BY_ZERO = 6;
    @Native static final int FAULT_ILLEGAL_INSTRUCTION = 7;
    @Native static final int FAULT_CALL_BACK = 8;
    @Native static final int FAULT_BAD_JNI_REFERENCE = 9;

    /** What an injected failure does inside the chosen operation. */
    public enum Fault {
        /** The operation returns the given status code (a service throws an ORVException with it). */
        STATUS(FAULT_STATUS),
        /** The operation throws the bridge's ORVException with the given code. */
        ORV_EXCEPTION(FAULT_ORV_EXCEPTION),
        /** A write through a null pointer. */
        NULL_WRITE(FAULT_NULL_WRITE),
        /** A thrown std::runtime_error. */
        RUNTIME_ERROR(FAULT_RUNTIME_ERROR),
        /** A thrown C++ object of a type that is no std::exception. */
        FOREIGN_THROW(FAULT_FOREIGN_THROW),
        /** A read of an address that is never mapped. */
        UNMAPPED_READ(FAULT_UNMAPPED_READ),
        /**
         * An integer division by zero: a fault on x86-64; on aarch64, which does not trap on it (see
         * {@link #divisionByZeroFaults}), the quotient is 0 and the operation goes on.
         */
        DIVIDE_BY_ZERO(FAULT_DIVIDE_BY_ZERO),
        /** An illegal instruction. */
        ILLEGAL_INSTRUCTION(FAULT_ILLEGAL_INSTRUCTION),
        /** Set only through {@link #callBackNext}. */
        CALL_BACK(FAULT_CALL_BACK),
        /** A JNI function given a reference that is none: the fault lies in the JVM's own code. */
        BAD_JNI_REFERENCE(FAULT_BAD_JNI_REFERENCE);

        final int kind;

        Fault(int kind) {
            this.kind = kind;
        }
    }

    /** One entry of the operation log. */
    public record Operation(String iface, String operation, String arguments, boolean onMainThread, long threadId) {
        /** "operation(arguments)". */
        public String call() {
            return operation + "(" + arguments + ")";
        }
    }

    /**
     * Whether an integer division by zero faults on the processor this JVM runs on: on x86-64 it does
     * (SIGFPE); on aarch64 it does not, and the quotient is 0.
     */
    public static boolean divisionByZeroFaults() {
        return !"aarch64".equals(System.getProperty("os.arch"));
    }

    /** Host texts made and not yet freed. */
    public static long textsAlive() {
        return counter0(TEXTS_ALIVE);
    }

    /** Global references the layer holds for calls in flight. */
    public static long globalRefs() {
        return counter0(GLOBAL_REFS);
    }

    /** Host interface operations that ran (on the main thread). */
    public static long hostOperations() {
        return counter0(HOST_OPERATIONS);
    }

    /** Host operations and main-thread services entered off the host main thread (and refused). */
    public static long offMainThreadOperations() {
        return counter0(OFF_MAIN_OPERATIONS);
    }

    /** Calls handed to the host main thread by RunAsDeferred. */
    public static long deferredCalls() {
        return counter0(DEFERRED_CALLS);
    }

    /** Faults and C++ exceptions the fault filter accepted. */
    public static long faultsFiltered() {
        return counter0(FAULTS_FILTERED);
    }

    /** Calls started with StartCall. */
    public static long callsStarted() {
        return counter0(CALLS_STARTED);
    }

    /** Injects the fault into the next call of the operation. */
    public static void injectNext(String iface, String operation, Fault fault, int code) {
        inject(iface, operation, fault, code, 1);
    }

    /** Injects the fault into the next {@code times} calls (negative: every call until cleared). */
    public static void inject(String iface, String operation, Fault fault, int code, int times) {
        arm0(iface, operation, fault.kind, code, times);
    }

    /**
     * The next call of the operation first runs the task on the host main thread, inside the
     * operation, and then does its own work. A task that throws makes the operation fail with status
     * 1209, the task's exception kept as a suppressed one.
     */
    public static void callBackNext(String iface, String operation, Runnable task) {
        if (task == null) throw new NullPointerException("the task is null");
        callBack0(iface, operation, task);
    }

    /**
     * While set, the fault filter declines every native fault, which then goes to the handler
     * installed before the library's: in a JVM, a fatal error. Thrown C++ exceptions stay accepted.
     */
    public static void declineFaults(boolean decline) {
        declineFaults0(decline);
    }

    public static void clearInjections() {
        disarm0();
    }

    /**
     * Makes slot 0 of the interface report a wrong unique ID. The library checks the ID once, on
     * the first call of a class, so set this before that call (or in a child JVM through the
     * system property {@code velkor.host.wrongUniqueId}).
     */
    public static void reportWrongUniqueId(String iface, boolean wrong) {
        wrongUniqueId0(iface, wrong);
    }

    /** How often the interface was looked up by name. */
    public static long lookups(String iface) {
        return lookups0(iface);
    }

    public static void startLog() {
        startLog0();
    }

    public static List<Operation> stopLog() {
        List<Operation> entries = new ArrayList<>();
        for (String line : stopLog0()) {
            String[] f = line.split("\t", -1);
            entries.add(new Operation(f[0], f[1], f[2], f[3].equals("1"), Long.parseLong(f[4])));
        }
        return entries;
    }

    /**
     * Calls the library's exported no-argument method {@code symbol} (a JNI name such as
     * "Java_velkor_cadcaeprep_IBeamSection_1impl_name") on {@code self}, from a native thread with
     * no Java frame. Gives the object result, or the double result boxed when {@code objectResult}
     * is false; an exception left pending there is thrown here.
     */
    public static Object callFromNativeThread(String symbol, Object self, boolean objectResult) {
        return callFromNativeThread0(symbol, self, objectResult);
    }

    /**
     * Calls the library's exported no-argument method {@code symbol} on {@code self} straight from
     * C++ inside this native method, on the calling thread, as host code inside another native
     * method would. Results and exceptions as for {@link #callFromNativeThread}; only global
     * references are handed over.
     */
    public static Object callFromThisThread(String symbol, Object self, boolean objectResult) {
        return callFromThisThread0(symbol, self, objectResult);
    }

    /** Module names registered with the system services library. */
    public static List<String> registeredModules() {
        return List.of(registeredModules0());
    }

    private static native long counter0(int which);
    private static native void arm0(String iface, String operation, int fault, int code, int times);
    private static native void callBack0(String iface, String operation, Runnable task);
    private static native void declineFaults0(boolean decline);
    private static native void disarm0();
    private static native void wrongUniqueId0(String iface, boolean wrong);
    private static native long lookups0(String iface);
    private static native void startLog0();
    private static native String[] stopLog0();
    private static native String[] registeredModules0();
    private static native Object callFromNativeThread0(String symbol, Object self, boolean objectResult);
    private static native Object callFromThisThread0(String symbol, Object self, boolean objectResult);
}
