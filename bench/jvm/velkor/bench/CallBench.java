package velkor.bench;

import java.lang.management.ManagementFactory;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.Executor;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.function.DoubleSupplier;
import velkor.host.Host;
import velkor.cadcaeprep.BeamSectionBar;

/**
 * One JVM run of the call benchmarks; prints {@code key=value} lines for the report.
 *
 * <pre>
 *   direct                  h on the host main thread against an empty native method
 *   peers                   the same, beside h reached through JNA and, where the JVM has it,
 *                           through FFM
 *   deferred [CPU CPU]      h from a Java thread: single round trips (caller and host main
 *                           thread held to the two CPUs given), beside the same h handed to
 *                           the host main thread through a JDK executor and Host.onMainThread
 *   throughput T... SECONDS h from T threads at once, for each T
 * </pre>
 */
public final class CallBench {
    static volatile double sink;

    private static final com.sun.management.ThreadMXBean THREADS =
            (com.sun.management.ThreadMXBean) ManagementFactory.getThreadMXBean();

    public static void main(String[] args) throws Exception {
        Host.start();
        BeamSectionBar bar = Host.manager().addBeamSectionBar("bench bar", 0.25, 0.5);
        switch (args[0]) {
            case "direct" -> direct(bar);
            case "peers" -> peers(bar);
            case "deferred" -> deferred(bar, args);
            case "throughput" -> throughput(bar, args);
            default -> throw new IllegalArgumentException(args[0]);
        }
    }

    interface Loop {
        double run(int calls);
    }

    // h through the library, and the empty native method of the same shape.
    static Loop callsOf(BeamSectionBar bar) {
        return calls -> {
            double s = 0;
            for (int i = 0; i < calls; i++) s += bar.h();
            return s;
        };
    }

    static Loop callsOf(EmptyNative empty) {
        return calls -> {
            double s = 0;
            for (int i = 0; i < calls; i++) s += empty.h();
            return s;
        };
    }

    static double nsPerCall(Loop loop, int calls) {
        long t0 = System.nanoTime();
        sink = loop.run(calls);
        return (double) (System.nanoTime() - t0) / calls;
    }

    static double median(double[] values) {
        double[] sorted = values.clone();
        Arrays.sort(sorted);
        int n = sorted.length;
        return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }

    // On the host main thread: h runs its direct path there.
    static void direct(BeamSectionBar bar) throws Exception {
        EmptyNative empty = new EmptyNative();
        Loop callH = callsOf(bar);
        Loop callEmpty = callsOf(empty);
        String out = Host.onMainThread(() -> {
            final int calls = 200_000;
            for (int i = 0; i < 10; i++) {
                nsPerCall(callH, calls);
                nsPerCall(callEmpty, calls);
            }
            final int rounds = 15;
            double[] h = new double[rounds];
            double[] e = new double[rounds];
            for (int r = 0; r < rounds; r++) {
                // Alternate the order so that drift falls on both alike.
                if (r % 2 == 0) {
                    h[r] = nsPerCall(callH, calls);
                    e[r] = nsPerCall(callEmpty, calls);
                } else {
                    e[r] = nsPerCall(callEmpty, calls);
                    h[r] = nsPerCall(callH, calls);
                }
            }
            long bytes0 = THREADS.getCurrentThreadAllocatedBytes();
            long mallocs0 = EmptyNative.threadAllocations();
            sink = callH.run(calls);
            long mallocs1 = EmptyNative.threadAllocations();
            long bytes1 = THREADS.getCurrentThreadAllocatedBytes();
            return String.format("direct h_ns=%.2f empty_ns=%.2f bytes_per_call=%.4f mallocs_per_call=%.4f",
                    median(h), median(e), (double) (bytes1 - bytes0) / calls,
                    mallocs0 < 0 ? -1.0 : (double) (mallocs1 - mallocs0) / calls);
        });
        System.out.println(out);
    }

    // On the host main thread: h through the library, through JNA's direct
    // mapping and FFM's downcall of the host's slot function, and the empty
    // native method, in rounds of alternating order.
    static void peers(BeamSectionBar bar) throws Exception {
        EmptyNative empty = new EmptyNative();
        DoubleSupplier jna = JnaPeer.of(bar);
        DoubleSupplier ffm = null;
        try {
            Class<?> peer = Class.forName("velkor.bench.FfmPeer");
            ffm = (DoubleSupplier) peer.getMethod("of", BeamSectionBar.class).invoke(null, bar);
        } catch (ClassNotFoundException | UnsupportedClassVersionError e) {
            // No FFM peer in this build, or a JVM older than its classes.
        }
        final DoubleSupplier viaFfm = ffm;
        final String noFfm = ffm == null ? "no_ffm=1 " : "";
        Loop callH = callsOf(bar);
        Loop callEmpty = callsOf(empty);
        Loop callJna = calls -> {
            double s = 0;
            for (int i = 0; i < calls; i++) s += jna.getAsDouble();
            return s;
        };
        Loop callFfm = calls -> {
            double s = 0;
            for (int i = 0; i < calls; i++) s += viaFfm.getAsDouble();
            return s;
        };
        List<Loop> loops = new ArrayList<>(List.of(callH, callEmpty, callJna));
        if (viaFfm != null) loops.add(callFfm);
        String out = Host.onMainThread(() -> {
            if (jna.getAsDouble() != bar.h() || (viaFfm != null && viaFfm.getAsDouble() != bar.h())) {
                throw new IllegalStateException("a peer read another value than h");
            }
            final int calls = 200_000;
            for (int i = 0; i < 10; i++) {
                for (Loop loop : loops) nsPerCall(loop, calls);
            }
            final int rounds = 15;
            double[][] ns = new double[loops.size()][rounds];
            for (int r = 0; r < rounds; r++) {
                // A new order each round, so that drift falls on all alike.
                for (int k = 0; k < loops.size(); k++) {
                    int at = (k + r) % loops.size();
                    ns[at][r] = nsPerCall(loops.get(at), calls);
                }
            }
            return String.format("peers h_ns=%.2f empty_ns=%.2f jna_ns=%.2f %sffm_ns=%.2f", median(ns[0]), median(ns[1]),
                    median(ns[2]), noFfm, viaFfm != null ? median(ns[3]) : -1.0);
        });
        System.out.println(out + " java_version=" + Runtime.version().feature());
    }

    /**
     * A single-thread executor whose thread is the host main thread, as a program that hands its
     * host calls over itself would have it: a Java task of {@code Host.onMainThread} that runs what
     * it is given, in order, until closed. No other hand-over runs meanwhile.
     */
    static final class MainThreadExecutor implements Executor, AutoCloseable {
        private static final Runnable STOP = () -> {};
        private final LinkedBlockingQueue<Runnable> queue = new LinkedBlockingQueue<>();
        private final Thread submitter = new Thread(() -> Host.onMainThread(this::serve), "main-thread-executor");

        MainThreadExecutor() {
            submitter.start();
        }

        private void serve() {
            try {
                for (Runnable task; (task = queue.take()) != STOP;) task.run();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }

        @Override
        public void execute(Runnable task) {
            queue.add(task);
        }

        @Override
        public void close() {
            queue.add(STOP);
            try {
                submitter.join();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }
    }

    static long mainThreadAllocations() throws Exception {
        return Host.onMainThread(EmptyNative::threadAllocations);
    }

    // From this Java thread, which is not the host main thread.
    static void deferred(BeamSectionBar bar, String[] args) throws Exception {
        if (Host.isMainThread()) throw new IllegalStateException("the harness must not run on the host main thread");
        if (args.length == 3) {
            // The calling thread and the host main thread on the given CPUs.
            int caller = Integer.parseInt(args[1]);
            int main = Integer.parseInt(args[2]);
            if (!EmptyNative.pin(caller) || !Host.onMainThread(() -> EmptyNative.pin(main))) {
                throw new IllegalStateException("could not pin to CPUs " + caller + " and " + main);
            }
        }
        final int calls = 200_000;
        long[] samples = singleCalls(() -> sink = bar.h(), 200_000, calls);
        // The host's hand-over alone, between the same two threads.
        long[] handOvers = singleCalls(EmptyNative::handOver, 100_000, calls);
        // The same, with the main thread reading one word the caller wrote.
        long[] readings = singleCalls(EmptyNative::handOverReading, 100_000, calls);
        // What a program would write instead: h on the host main thread, handed there by Java.
        final int peerCalls = 50_000;
        long[] onMain = singleCalls(() -> {
            try {
                sink = Host.onMainThread(bar::h);
            } catch (Exception e) {
                throw new IllegalStateException(e);
            }
        }, 20_000, peerCalls);
        long[] futures;
        try (MainThreadExecutor executor = new MainThreadExecutor()) {
            futures = singleCalls(() -> sink = CompletableFuture.supplyAsync(bar::h, executor).join(), 20_000, peerCalls);
        }
        // Allocations, outside the timed loop: this thread's and the main thread's.
        long idle0 = mainThreadAllocations();
        long idle1 = mainThreadAllocations();
        long main0 = mainThreadAllocations();
        long bytes0 = THREADS.getCurrentThreadAllocatedBytes();
        long mallocs0 = EmptyNative.threadAllocations();
        for (int i = 0; i < calls; i++) sink = bar.h();
        long mallocs1 = EmptyNative.threadAllocations();
        long bytes1 = THREADS.getCurrentThreadAllocatedBytes();
        long main1 = mainThreadAllocations();
        System.out.printf("deferred median_ns=%d p99_ns=%d p999_ns=%d bytes_per_call=%.4f caller_mallocs_per_call=%.4f"
                        + " main_mallocs_per_call=%.4f caller_mallocs_total=%d handover_median_ns=%d handover_p99_ns=%d"
                        + " handover_reading_median_ns=%d on_main_median_ns=%d future_median_ns=%d%n",
                samples[calls / 2], samples[(int) (calls * 0.99)], samples[(int) (calls * 0.999)],
                (double) (bytes1 - bytes0) / calls, mallocs0 < 0 ? -1.0 : (double) (mallocs1 - mallocs0) / calls,
                idle0 < 0 ? -1.0 : (double) ((main1 - main0) - (idle1 - idle0)) / calls, mallocs1,
                handOvers[calls / 2], handOvers[(int) (calls * 0.99)], readings[calls / 2], onMain[peerCalls / 2],
                futures[peerCalls / 2]);
    }

    /** The call timed one by one after a warm-up, in nanoseconds, sorted. */
    static long[] singleCalls(Runnable call, int warmUp, int calls) {
        for (int i = 0; i < warmUp; i++) call.run();
        long[] samples = new long[calls];
        for (int i = 0; i < calls; i++) {
            long t0 = System.nanoTime();
            call.run();
            samples[i] = System.nanoTime() - t0;
        }
        Arrays.sort(samples);
        return samples;
    }

    static long hostMainThreadId() {
        for (Thread t : Thread.getAllStackTraces().keySet()) {
            if (t.getName().equals("velkor-host-main")) return t.getId();
        }
        return -1;
    }

    // T threads call h as fast as they can; all calls funnel through the host main thread.
    static void throughput(BeamSectionBar bar, String[] args) throws Exception {
        double seconds = Double.parseDouble(args[args.length - 1]);
        long mainId = hostMainThreadId();
        for (int a = 1; a < args.length - 1; a++) {
            int threads = Integer.parseInt(args[a]);
            // One padded counter per thread, written only by its thread.
            long[] counts = new long[threads * 16];
            AtomicBoolean stop = new AtomicBoolean();
            CountDownLatch ready = new CountDownLatch(threads);
            List<Thread> workers = new ArrayList<>();
            for (int t = 0; t < threads; t++) {
                final int slot = t * 16;
                Thread worker = new Thread(() -> {
                    ready.countDown();
                    double s = 0;
                    long n = 0;
                    while (!stop.get()) {
                        s += bar.h();
                        counts[slot] = ++n;
                    }
                    sink = s;
                }, "caller-" + t);
                worker.start();
                workers.add(worker);
            }
            ready.await();
            Thread.sleep((long) (seconds * 500));  // warm-up
            long[] start = new long[threads];
            for (int t = 0; t < threads; t++) start[t] = counts[t * 16];
            long cpu0 = mainId >= 0 ? THREADS.getThreadCpuTime(mainId) : -1;
            long t0 = System.nanoTime();
            Thread.sleep((long) (seconds * 1000));
            long elapsed = System.nanoTime() - t0;
            long cpu1 = mainId >= 0 ? THREADS.getThreadCpuTime(mainId) : -1;
            long[] done = new long[threads];
            for (int t = 0; t < threads; t++) done[t] = counts[t * 16] - start[t];
            stop.set(true);
            for (Thread w : workers) w.join();
            long total = Arrays.stream(done).sum();
            long min = Arrays.stream(done).min().getAsLong();
            long max = Arrays.stream(done).max().getAsLong();
            System.out.printf("throughput threads=%d calls_per_s=%.0f min_thread=%d max_thread=%d main_cpu_ns_per_call=%.1f"
                            + " main_cpu_share=%.3f%n",
                    threads, total * 1e9 / elapsed, min, max, cpu0 < 0 ? -1.0 : (double) (cpu1 - cpu0) / total,
                    cpu0 < 0 ? -1.0 : (double) (cpu1 - cpu0) / elapsed);
        }
    }
}
