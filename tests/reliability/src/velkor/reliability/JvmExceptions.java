package velkor.reliability;

/**
 * Java code that the JVM compiles and that raises NullPointerException and ArithmeticException
 * through its own fault handling: HotSpot turns a null access and an integer division by zero in
 * interpreted and compiled code into a SIGSEGV and a SIGFPE, which the library's handler sees
 * first and must leave to the JVM.
 */
final class JvmExceptions {
    private JvmExceptions() {}

    private static final int[] ARRAY = new int[7];

    private static int lengthOver(int[] array, int divisor) {
        return array.length / divisor;
    }

    /** Warms the code up, then raises n of each; checks each exception and returns 2n. */
    static long raise(int n) {
        warm();
        long raised = 0;
        for (int i = 0; i < n; i++) {
            try {
                lengthOver(null, 1);
                throw new AssertionError("a null array had a length");
            } catch (NullPointerException expected) {
                raised++;
            }
            try {
                lengthOver(ARRAY, i - i);
                throw new AssertionError("a division by zero gave a number");
            } catch (ArithmeticException expected) {
                raised++;
            }
        }
        return raised;
    }

    private static volatile int sink;

    private static void warm() {
        int sum = 0;
        for (int i = 1; i < 200_000; i++) sum += lengthOver(ARRAY, i);
        sink = sum;
    }
}
