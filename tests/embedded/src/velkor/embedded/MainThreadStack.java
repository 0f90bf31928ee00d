package velkor.embedded;

import velkor.host.Host;

/**
 * Java code on the host main thread, which in velkor-host is the process's first thread: HotSpot
 * sizes its stack from -Xss (within the process's stack limit), and a recursion too deep for it
 * must end in a StackOverflowError, not in a crash.
 *
 * <p>Arguments: the depth reached must lie strictly between the two numbers.
 */
public final class MainThreadStack {
    private MainThreadStack() {}

    public static void main(String[] args) throws Exception {
        Host.start();
        int depth = Host.onMainThread(() -> {
            Report.line("on " + Thread.currentThread().getName());
            return depthUntilOverflow(0);
        });
        boolean inRange = depth > Integer.parseInt(args[0]) && depth < Integer.parseInt(args[1]);
        Report.line("depth in range: " + inRange + (inRange ? "" : " (" + depth + ")"));
    }

    private static int depthUntilOverflow(int depth) {
        try {
            return depthUntilOverflow(depth + 1);
        } catch (StackOverflowError e) {
            return depth;
        }
    }
}
