package velkor.tests;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertInstanceOf;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.lang.ref.WeakReference;
import java.util.Arrays;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.EnumSource;
import velkor.NativeFaultException;
import velkor.Vector3d;
import velkor.VelkException;
import velkor.cadcaeprep.IdealizedBeam;
import velkor.cadcaeprep.OrientationByVector.OrientAxis;
import velkor.host.Host;
import velkor.host.HostControl;
import velkor.host.HostControl.Fault;
import velkor.host.MainThreadFrames;

/**
 * A call from another thread reaches the host main thread by JNI's rules: what it hands over (self,
 * its object arguments, the result, the exception) is held for the call only, whatever its outcome,
 * and an exception raised there is thrown here with this thread's frames.
 */
class HandOverTest extends HostTest {
    private static final String BEAM = "Velkor.CADCAEPrep.IdealizedBeam";
    private static final String SET = "setOrientationByVector";

    /** How a setOrientationByVector ends, armed before the call. */
    enum Outcome {
        RETURNS(0),
        STATUS(7100),
        BRIDGE_EXCEPTION(1203),
        NULL_ARGUMENT(-1),  // a null axis: a NullPointerException that names it
        FAULT(-2),
        CALL_BACK_THROWS(1209),
        REFUSED_BEFORE_IT_RUNS(1209);

        final int code;

        Outcome(int code) {
            this.code = code;
        }

        void arm() {
            switch (this) {
                case STATUS -> HostControl.injectNext(BEAM, SET, Fault.STATUS, code);
                case BRIDGE_EXCEPTION -> HostControl.injectNext(BEAM, SET, Fault.ORV_EXCEPTION, code);
                case FAULT -> HostControl.injectNext(BEAM, SET, Fault.NULL_WRITE, 0);
                case CALL_BACK_THROWS -> HostControl.callBackNext(BEAM, SET, () -> {
                    throw new IllegalStateException("from the call-back");
                });
                case REFUSED_BEFORE_IT_RUNS -> HostControl.injectNext("ORVJni", "RunAsDeferred", Fault.ORV_EXCEPTION, code);
                default -> {}
            }
        }

        /** Whether the main thread's frames help: where a fault or a call-back failed. */
        boolean keepsMainThreadFrames() {
            return this == FAULT || this == CALL_BACK_THROWS;
        }

        /** Calls with the vector given; gives what was thrown. */
        RuntimeException call(IdealizedBeam beam, Vector3d vector) {
            arm();
            try {
                beam.setOrientationByVector(vector, this == NULL_ARGUMENT ? null : OrientAxis.Z, true, false);
                return null;
            } catch (RuntimeException e) {
                return e;
            }
        }

        void check(RuntimeException thrown) {
            switch (this) {
                case RETURNS -> assertNull(thrown);
                case NULL_ARGUMENT -> assertInstanceOf(NullPointerException.class, thrown);
                case FAULT -> assertInstanceOf(NativeFaultException.class, thrown);
                default -> assertEquals(code, assertInstanceOf(VelkException.class, thrown).code(), thrown::toString);
            }
        }
    }

    private static IdealizedBeam newBeam() {
        return manager.addIdealizedBeam(
                Host.newCurve(unique("hand-over"), new Vector3d(0, 0, 0), new Vector3d(1, 0, 0)));
    }

    /** Collects until each reference is cleared, or gives up after a bounded number of rounds. */
    private static void assertCollected(String what, WeakReference<?>... refs) throws InterruptedException {
        for (int round = 0; round < 100 && Arrays.stream(refs).anyMatch(r -> r.get() != null); round++) {
            System.gc();
            Thread.sleep(5);
        }
        for (WeakReference<?> r : refs) assertNull(r.get(), what + " is still held after the call");
    }

    @ParameterizedTest
    @EnumSource(Outcome.class)
    void whatIsHandedOverIsHeldForTheCallOnly(Outcome outcome) throws Exception {
        IdealizedBeam beam = newBeam();
        WeakReference<?>[] refs = On.WORKER_THREAD.call(() -> {
            Vector3d vector = new Vector3d(0, 1, 0);
            RuntimeException thrown = outcome.call(beam, vector);
            outcome.check(thrown);
            return new WeakReference<?>[] {new WeakReference<>(vector), new WeakReference<>(thrown)};
        });
        assertCollected("the argument or the exception of " + outcome, refs);
        if (outcome == Outcome.RETURNS) {
            assertEquals(1.0, On.WORKER_THREAD.call(() -> beam.getOrientationByVector().orientvect.y));
        }
    }

    @Test
    void anObjectResultHandedBackIsHeldForTheCallOnly() throws Exception {
        IdealizedBeam beam = newBeam();
        WeakReference<?> result = On.WORKER_THREAD.call(() -> new WeakReference<>(beam.getOrientationByVector()));
        assertCollected("the result", result);
    }

    private static boolean hasFrame(Throwable t, String className, String method) {
        return Arrays.stream(t.getStackTrace())
                .anyMatch(f -> f.getClassName().startsWith(className) && f.getMethodName().startsWith(method));
    }

    @ParameterizedTest
    @EnumSource(value = Outcome.class, names = {"RETURNS", "REFUSED_BEFORE_IT_RUNS"}, mode = EnumSource.Mode.EXCLUDE)
    void anExceptionRaisedOnTheMainThreadHasTheCallersFrames(Outcome outcome) throws Exception {
        IdealizedBeam beam = newBeam();
        RuntimeException thrown = On.WORKER_THREAD.call(() -> outcome.call(beam, new Vector3d(0, 1, 0)));
        outcome.check(thrown);
        StackTraceElement top = thrown.getStackTrace()[0];
        assertTrue(top.isNativeMethod() && top.getMethodName().equals(SET)
                && top.getClassName().equals("velkor.cadcaeprep.IdealizedBeam_impl"), () -> "top frame " + top);
        assertTrue(hasFrame(thrown, HandOverTest.class.getName(), "lambda$"), "the caller's own frames");
        assertTrue(!hasFrame(thrown, "velkor.host.Host", "serve"), "no frame of the host main thread");
        if (!outcome.keepsMainThreadFrames()) {
            // A refusal or a null argument: the caller's mistake, told by the exception alone.
            assertNull(thrown.getCause(), () -> "cause of " + thrown);
            assertTrue(Arrays.stream(thrown.getSuppressed()).noneMatch(MainThreadFrames.class::isInstance));
            return;
        }
        MainThreadFrames main = assertInstanceOf(MainThreadFrames.class, thrown.getCause());
        assertTrue(hasFrame(main, "velkor.host.Host", "serve"), "the main thread's frames kept as the cause");
        if (outcome == Outcome.CALL_BACK_THROWS) {
            // The call-back's exception keeps the frames it was raised with.
            Throwable callBack = thrown.getSuppressed()[0];
            assertTrue(hasFrame(callBack, HandOverTest.class.getName(), "lambda$"), "the call-back's own frames");
        }
    }

    @Test
    void aRefusalAndANullArgumentFromAnotherThreadHaveNoCause() throws Exception {
        for (ThrowingRunnable mistake : new ThrowingRunnable[] {
                () -> manager.addBeamSectionChan(unique("web too thick"), 10, 20, 50, 1),
                () -> manager.addBeamSectionRod(null, 1),
                () -> newBeam().setMeshCollectorPrefix(null)}) {
            Exception thrown = assertThrows(Exception.class, () -> On.WORKER_THREAD.run(mistake));
            assertTrue(thrown instanceof VelkException || thrown instanceof NullPointerException, thrown::toString);
            assertNull(thrown.getCause(), () -> "cause of " + thrown);
            assertEquals(0, thrown.getSuppressed().length, () -> "suppressed of " + thrown);
        }
    }

    @Test
    void onTheMainThreadAnExceptionIsThrownAsRaised() throws Exception {
        IdealizedBeam beam = newBeam();
        RuntimeException thrown = On.MAIN_THREAD.call(() -> Outcome.STATUS.call(beam, new Vector3d(0, 1, 0)));
        Outcome.STATUS.check(thrown);
        assertNull(thrown.getCause());
        assertTrue(hasFrame(thrown, HandOverTest.class.getName(), "lambda$"));
    }
}
