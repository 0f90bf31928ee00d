package velkor.tests;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.Callable;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.params.provider.Arguments;
import velkor.cadcaeprep.IBeamSection;
import velkor.cadcaeprep.IdealizedBeam;
import velkor.cadcaeprep.IdealizedBeamManager;
import velkor.host.Host;
import velkor.host.HostControl;

/**
 * What every test class shares: one host for the JVM, unique names (the model lives as long as the
 * JVM), calls on the host main thread or on a worker thread, and the check that nothing is held
 * once a class is done.
 */
abstract class HostTest {
    private static final AtomicInteger serial = new AtomicInteger();
    private static final ExecutorService worker = Executors.newSingleThreadExecutor(r -> {
        Thread t = new Thread(r, "test-worker");
        t.setDaemon(true);
        return t;
    });

    /** Where a call is made from. */
    enum On {
        MAIN_THREAD,
        WORKER_THREAD;

        <T> T call(Callable<T> body) throws Exception {
            if (this == MAIN_THREAD) return Host.onMainThread(body);
            try {
                return worker.submit(body).get();
            } catch (ExecutionException e) {
                if (e.getCause() instanceof Exception x) throw x;
                throw new AssertionError(e.getCause());
            }
        }

        void run(ThrowingRunnable body) throws Exception {
            call(() -> {
                body.run();
                return null;
            });
        }
    }

    interface ThrowingRunnable {
        void run() throws Exception;
    }

    static IdealizedBeamManager manager;

    @BeforeAll
    static void startHost() {
        Host.start();
        manager = Host.manager();
    }

    @AfterEach
    void clearInjections() {
        HostControl.clearInjections();
    }

    @AfterAll
    static void nothingHeld() {
        assertEquals(0, HostControl.textsAlive(), "host texts alive");
        assertEquals(0, HostControl.globalRefs(), "global references held by the host layer");
    }

    static String unique(String stem) {
        return stem + " " + serial.incrementAndGet();
    }

    /** Each case once from each thread, as the arguments (case, On) of a parameterized test. */
    static Stream<Arguments> onBothThreads(List<?> cases) {
        return cases.stream().flatMap(c -> Stream.of(On.values()).map(on -> Arguments.of(c, on)));
    }

    /** A refused call: it throws {@code thrown} and leaves the model as it was. */
    static <T extends Throwable> T assertThrowsChangingNothing(Class<T> thrown, ThrowingRunnable call)
            throws Exception {
        String before = ModelSnapshot.take();
        T e = assertThrows(thrown, call::run);
        assertEquals(before, ModelSnapshot.take(), "the model changed");
        return e;
    }

    static List<IBeamSection> sections() {
        List<IBeamSection> all = new ArrayList<>();
        Host.sections().forEach(all::add);
        return all;
    }

    static List<IdealizedBeam> beams() {
        List<IdealizedBeam> all = new ArrayList<>();
        Host.beams().forEach(all::add);
        return all;
    }
}
