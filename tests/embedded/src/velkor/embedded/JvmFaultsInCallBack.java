package velkor.embedded;

import velkor.host.Host;
import velkor.host.HostControl;
import velkor.cadcaeprep.BeamSectionBar;

/**
 * Java code that raises HotSpot's own signals (implicit null checks of compiled code, safepoint
 * polls while other threads collect garbage) inside a host call-back on the host main thread, that
 * is inside a guarded call. Those faults are HotSpot's: the guard must hand them over, and the JVM
 * must go on as if nothing had happened.
 */
public final class JvmFaultsInCallBack {
    private static final String BAR = "Velkor.CADCAEPrep.BeamSectionBar";
    private static final int ROUNDS = 20;
    private static final int NULLS_PER_ROUND = 20_000;
    private static volatile int sink;

    private JvmFaultsInCallBack() {}

    public static void main(String[] args) throws Exception {
        Host.start();
        BeamSectionBar bar = Host.manager().addBeamSectionBar("faulting bar", 2.5, 4);
        Thread collector = new Thread(() -> {
            while (!Thread.currentThread().isInterrupted()) {
                System.gc();
                try {
                    Thread.sleep(5);
                } catch (InterruptedException e) {
                    return;
                }
            }
        }, "collector");
        collector.setDaemon(true);
        collector.start();
        long caught = 0;
        boolean allOnMain = true;
        double w = 0;
        for (int round = 0; round < ROUNDS; round++) {
            long[] inRound = {0};
            boolean[] onMain = {false};
            HostControl.callBackNext(BAR, "w", () -> {
                onMain[0] = Host.isMainThread();
                inRound[0] = nullPointers(NULLS_PER_ROUND);
                System.gc();
            });
            // From this thread, so the call is handed over and the call-back runs on the main thread.
            w = bar.w();
            caught += inRound[0];
            allOnMain &= onMain[0];
        }
        collector.interrupt();
        Report.line("w " + w);
        Report.line("call-backs on the host main thread: " + allOnMain);
        Report.line("NullPointerExceptions " + caught);
        Report.line("faults filtered " + HostControl.faultsFiltered());
    }

    /** Half the lengths are of null: with the loop compiled, each is a fault in compiled code. */
    private static long nullPointers(int count) {
        String[] values = {"beam", null};
        long caught = 0;
        for (int i = 0; i < 2 * count; i++) {
            try {
                sink += length(values[i & 1]);
            } catch (NullPointerException e) {
                caught++;
            }
        }
        return caught;
    }

    private static int length(String s) {
        return s.length();
    }
}
