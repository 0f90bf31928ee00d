package velkor.tests;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.List;
import java.util.Map;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.EnumSource;
import velkor.cadcaeprep.BeamSectionRod;
import velkor.host.Host;
import velkor.host.HostControl;

/**
 * The host main thread's manners: an interrupt a task leaves belongs to the thread the task ran for,
 * never to the next task; an interrupt of the main thread itself is cleared and said; an
 * application main thread that is asked for and missing fails the start at once.
 */
class MainThreadMannersTest extends HostTest {
    /** Java code on the main thread that interrupts it. */
    enum Task {
        ON_MAIN_THREAD,
        CALL_BACK;

        void runInterrupting(BeamSectionRod rod) {
            Runnable interrupt = () -> Thread.currentThread().interrupt();
            if (this == ON_MAIN_THREAD) {
                Host.onMainThread(interrupt);
            } else {
                HostControl.callBackNext("Velkor.CADCAEPrep.BeamSectionRod", "r", interrupt);
                rod.r();
            }
        }
    }

    /** A task unrelated to the one before: it sleeps, which an interrupt left over would end. */
    private static boolean nextTaskSleeps() throws Exception {
        return Host.onMainThread(() -> {
            Thread.sleep(1);
            return !Thread.currentThread().isInterrupted();
        });
    }

    @ParameterizedTest
    @EnumSource(Task.class)
    void aTasksInterruptGoesBackToItsCallerAndNotToTheNextTask(Task task) throws Exception {
        BeamSectionRod rod = manager.addBeamSectionRod(unique("interrupted"), 2);
        boolean callerInterrupted = On.WORKER_THREAD.call(() -> {
            task.runInterrupting(rod);
            return Thread.interrupted();
        });
        assertTrue(callerInterrupted, "the caller holds the interrupt its task left");
        assertTrue(On.WORKER_THREAD.call(MainThreadMannersTest::nextTaskSleeps), "the next task is not interrupted");
    }

    @Test
    void aCallerOnTheMainThreadKeepsItsOwnInterrupt() throws Exception {
        assertTrue(Host.onMainThread(() -> {
            Host.onMainThread(() -> Thread.currentThread().interrupt());
            return Thread.interrupted();
        }));
    }

    /** The child JVM: args[0] names the case. */
    public static void main(String[] args) throws Exception {
        if (args[0].equals("missing application")) {
            long began = System.nanoTime();
            try {
                Host.start();
                ChildJvm.report("started");
            } catch (IllegalStateException e) {
                ChildJvm.report(e.getMessage());
                ChildJvm.report("at once: " + (System.nanoTime() - began < 60_000_000_000L));
            }
            return;
        }
        Host.start();
        Thread main = Thread.getAllStackTraces().keySet().stream()
                .filter(t -> t.getName().equals("velkor-host-main")).findFirst().orElseThrow();
        main.interrupt();
        ChildJvm.report("the next task sleeps: " + nextTaskSleeps());
    }

    @Test
    void anInterruptOfTheMainThreadIsClearedAndSaid() throws Exception {
        ChildJvm.Result result = ChildJvm.run(List.of(), Map.of(), MainThreadMannersTest.class.getName(), "interrupt");
        assertEquals(0, result.exit(), result.toString());
        assertEquals(List.of("the next task sleeps: true"), result.report(), result.toString());
        assertTrue(result.console().contains("velkor host: the host main thread was interrupted between tasks"),
                result.toString());
    }

    @Test
    void anApplicationMainThreadAskedForAndMissingFailsTheStart() throws Exception {
        ChildJvm.Result result = ChildJvm.run(List.of("-Dvelkor.host.mainThread=application"), Map.of(),
                MainThreadMannersTest.class.getName(), "missing application");
        assertEquals(0, result.exit(), result.toString());
        assertEquals(2, result.report().size(), result.toString());
        String message = result.report().get(0);
        assertTrue(message.contains("no application gives the host its main thread") && message.contains("velkor-host")
                && message.contains("leave the property unset"), message);
        assertEquals("at once: true", result.report().get(1));
        assertFalse(result.report().contains("started"));
    }
}
