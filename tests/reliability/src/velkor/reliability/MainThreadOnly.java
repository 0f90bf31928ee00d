package velkor.reliability;

import java.util.Set;
import org.junit.jupiter.api.extension.ConditionEvaluationResult;
import org.junit.jupiter.api.extension.ExecutionCondition;
import org.junit.jupiter.api.extension.ExtensionContext;

/**
 * Leaves out of the Java suite what calls from another thread, for its run under -Xcheck:jni on
 * the host main thread: there a call from another thread would be handed to the main thread,
 * which waits for it. Registered through the service file, active only where the run enables
 * extension autodetection.
 */
public final class MainThreadOnly implements ExecutionCondition {
    /** Tests that call on both threads within one run, and the class that starts threads. */
    static final Set<String> BOTH_THREADS = Set.of(
            "ConcurrencyTest",
            "AllNativeMethodsTest.givesTheSameOnTheMainThreadAndFromAnotherThread",
            "RoundTripTest.orientationRoundTripsOnBothThreads",
            "RoundTripTest.textsRoundTripExactly",
            "RoundTripTest.sketchSectionFollowsItsSketch",
            "RoundTripTest.lookupsGiveTheSameObjectsOrNull",
            "HandOverTest.whatIsHandedOverIsHeldForTheCallOnly",
            "HandOverTest.anObjectResultHandedBackIsHeldForTheCallOnly",
            "HandOverTest.anExceptionRaisedOnTheMainThreadHasTheCallersFrames",
            "HandOverTest.aRefusalAndANullArgumentFromAnotherThreadHaveNoCause",
            "JavaHabitsTest.aToStringDoesNotWaitLongForABusyHostMainThread",
            "MainThreadMannersTest.aTasksInterruptGoesBackToItsCallerAndNotToTheNextTask");

    @Override
    public ConditionEvaluationResult evaluateExecutionCondition(ExtensionContext context) {
        String name = context.getRequiredTestClass().getSimpleName();
        if (BOTH_THREADS.contains(name)) return ConditionEvaluationResult.disabled("starts threads");
        if (context.getTestMethod().isPresent()) {
            if (BOTH_THREADS.contains(name + "." + context.getRequiredTestMethod().getName())) {
                return ConditionEvaluationResult.disabled("calls from another thread too");
            }
            if (context.getDisplayName().contains("WORKER_THREAD")) {
                return ConditionEvaluationResult.disabled("calls from another thread");
            }
        }
        return ConditionEvaluationResult.enabled("on the host main thread");
    }
}
