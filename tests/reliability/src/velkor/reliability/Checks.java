package velkor.reliability;

import java.util.Objects;
import java.util.concurrent.Callable;

/** The few checks the child JVMs make, without a test framework around them. */
final class Checks {
    private Checks() {}

    static void equal(Object expected, Object actual, String what) {
        if (!Objects.equals(expected, actual)) {
            throw new AssertionError(what + ": expected " + expected + ", got " + actual);
        }
    }

    static void that(boolean condition, String what) {
        if (!condition) throw new AssertionError(what);
    }

    /** What the call threw; an error if it returned, or threw something of another class. */
    static <T extends Throwable> T thrown(Class<T> expected, Callable<?> call) {
        Object result;
        try {
            result = call.call();
        } catch (Throwable t) {
            if (expected.isInstance(t)) return expected.cast(t);
            throw new AssertionError("expected " + expected.getName() + ", got " + t, t);
        }
        throw new AssertionError("expected " + expected.getName() + ", returned " + result);
    }
}
