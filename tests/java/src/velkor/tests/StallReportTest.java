package velkor.tests;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.List;
import java.util.Map;
import java.util.concurrent.TimeUnit;
import org.junit.jupiter.api.Test;
import velkor.cadcaeprep.BeamSectionRod;
import velkor.host.Host;

/**
 * A call that waits for the host main thread longer than the threshold is reported once on stderr
 * and still runs. In a child JVM with a threshold of 1 s: a task on the main thread waits 2 s for
 * another thread's host call, which cannot run until the task gives up.
 */
class StallReportTest {
    private static final String PREFIX = "velkor host: stalled call: ";

    /** The child JVM. */
    public static void main(String[] args) throws Exception {
        Host.start();
        BeamSectionRod rod = Host.onMainThread(() -> Host.manager().addBeamSectionRod("stalled", 2.5));
        double[] read = new double[1];
        Thread caller = new Thread(() -> read[0] = rod.r(), "stalled caller");
        Host.onMainThread(() -> {
            caller.start();
            caller.join(TimeUnit.SECONDS.toMillis(2));
            return null;
        });
        caller.join();
        ChildJvm.report("r " + read[0]);
    }

    @Test
    void aCallBlockedBehindAJavaTaskIsReportedOnceAndStillRuns() throws Exception {
        ChildJvm.Result result = ChildJvm.run(List.of("-Dvelkor.host.stallReportSeconds=1"), Map.of(),
                StallReportTest.class.getName());
        assertEquals(0, result.exit(), result.toString());
        assertEquals(List.of("r 2.5"), result.report(), result.toString());
        // The report is the host's own stderr line, written in one piece; HotSpot may have left a
        // line of its own unfinished before it, so it is looked for anywhere in a line.
        List<String> reports = result.console().lines().filter(l -> l.contains(PREFIX))
                .map(l -> l.substring(l.indexOf(PREFIX) + PREFIX.length())).toList();
        assertEquals(1, reports.size(), result.toString());
        String report = reports.get(0);
        assertTrue(report.matches("thread \"stalled caller\" has waited 1\\.[0-9] s for"
                + " velkor\\.cadcaeprep\\.BeamSectionRod_impl\\.r; the host main thread is running"
                + " a Java task of Host\\.onMainThread"), report);
    }
}
