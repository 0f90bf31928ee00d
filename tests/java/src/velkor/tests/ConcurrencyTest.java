package velkor.tests;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.IdentityHashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.Callable;
import java.util.concurrent.CyclicBarrier;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import org.junit.jupiter.api.Test;
import velkor.Curve;
import velkor.Point2d;
import velkor.Vector3d;
import velkor.cadcaeprep.BeamSectionBox;
import velkor.cadcaeprep.IBeamSection;
import velkor.cadcaeprep.IdealizedBeam;
import velkor.host.Host;
import velkor.host.HostControl;

/** Sixteen Java threads at once: every host operation runs on the host main thread, none is lost. */
class ConcurrencyTest extends HostTest {
    static final int THREADS = 16;
    static final int ROUNDS = 40;
    static final int OPERATIONS_PER_ROUND = 14;

    static <T> List<T> onThreads(Callable<T> body) throws Exception {
        ExecutorService pool = Executors.newFixedThreadPool(THREADS);
        CyclicBarrier start = new CyclicBarrier(THREADS);
        try {
            List<Future<T>> futures = new ArrayList<>();
            for (int t = 0; t < THREADS; t++) {
                futures.add(pool.submit(() -> {
                    start.await();
                    return body.call();
                }));
            }
            List<T> results = new ArrayList<>();
            for (Future<T> f : futures) results.add(f.get());
            return results;
        } finally {
            pool.shutdown();
        }
    }

    record Work(List<BeamSectionBox> boxes, double[][] dims, IdealizedBeam beam, double x, String prefix) {}

    @Test
    void everyOperationRunsOnTheMainThreadAndNoneIsLost() throws Exception {
        long operations = HostControl.hostOperations();
        long offMain = HostControl.offMainThreadOperations();
        long deferred = HostControl.deferredCalls();
        HostControl.startLog();

        List<Work> done = onThreads(() -> {
            String me = unique("thread");
            Curve curve = Host.newCurve(me, new Vector3d(0, 0, 0), new Vector3d(1, 2, 3));
            IdealizedBeam beam = manager.addIdealizedBeam(curve);
            List<BeamSectionBox> boxes = new ArrayList<>();
            double[][] dims = new double[ROUNDS][];
            double x = 0;
            String prefix = "";
            for (int i = 0; i < ROUNDS; i++) {
                String name = me + " box " + i;
                BeamSectionBox box = manager.addBeamSectionBox(name, 4, 3, 1, 0.5);
                dims[i] = new double[] {i + 4.5, i + 5.5, 0.25 + i * 0.125, 0.125 + i * 0.125};
                box.edit(dims[i][0], dims[i][1], dims[i][2], dims[i][3]);
                assertArrayEquals(dims[i], new double[] {box.w(), box.h(), box.ttb(), box.tss()});
                assertEquals(name, box.name());
                assertSame(box, manager.getSection(name));
                x = i * 0.5 - 3;
                beam.setXOffsetStart(x);
                assertEquals(x, beam.xoffsetStart());
                prefix = me + "/" + i;
                beam.setMeshCollectorPrefix(prefix);
                assertEquals(prefix, beam.meshCollectorPrefix());
                beam.setSection(box);
                assertSame(box, beam.section());
                boxes.add(box);
            }
            return new Work(boxes, dims, beam, x, prefix);
        });

        List<HostControl.Operation> log = HostControl.stopLog();
        long expected = THREADS * (1L + ROUNDS * OPERATIONS_PER_ROUND);
        assertEquals(expected, HostControl.hostOperations() - operations, "host operations");
        assertEquals(expected, HostControl.deferredCalls() - deferred, "calls handed to the main thread");
        assertEquals(0, HostControl.offMainThreadOperations() - offMain, "operations off the main thread");
        assertEquals(expected, log.size());
        assertTrue(log.stream().allMatch(HostControl.Operation::onMainThread));
        assertEquals(1, log.stream().mapToLong(HostControl.Operation::threadId).distinct().count(),
                "one host main thread");

        List<IBeamSection> all = sections();
        Map<Object, Boolean> present = new IdentityHashMap<>();
        all.forEach(s -> present.put(s, true));
        for (Work w : done) {
            for (int i = 0; i < ROUNDS; i++) {
                BeamSectionBox box = w.boxes.get(i);
                assertTrue(present.containsKey(box));
                assertArrayEquals(w.dims[i], new double[] {box.w(), box.h(), box.ttb(), box.tss()});
            }
            assertEquals(w.x, w.beam.xoffsetStart());
            assertEquals(w.prefix, w.beam.meshCollectorPrefix());
            assertSame(w.boxes.get(ROUNDS - 1), w.beam.section());
        }
    }

    @Test
    void collectionsCanBeWalkedWhileOtherThreadsAddToThem() throws Exception {
        int before = sections().size();
        List<Integer> walked = onThreads(() -> {
            String me = unique("walker");
            int longest = 0;
            for (int i = 0; i < 10; i++) {
                manager.addBeamSectionRod(me + " " + i, i + 1);
                IdealizedBeam beam = manager.addIdealizedBeam(
                        Host.newCurve(me + " " + i, new Vector3d(i, 0, 0), new Vector3d(i, 0, 1)));
                beam.setOffsetEnd(new Point2d(i, -i));
                List<IBeamSection> walk = sections();
                Map<Object, Boolean> seen = new IdentityHashMap<>();
                walk.forEach(s -> assertTrue(seen.put(s, true) == null, "an object came twice"));
                longest = Math.max(longest, walk.size());
                beams();
            }
            return longest;
        });
        assertEquals(before + THREADS * 10, sections().size());
        walked.forEach(n -> assertTrue(n > before));
    }
}
