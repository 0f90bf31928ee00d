package velkor.reliability;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.Callable;
import java.util.concurrent.CyclicBarrier;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.atomic.AtomicBoolean;
import velkor.Curve;
import velkor.host.Host;
import velkor.host.HostControl;
import velkor.host.HostControl.Fault;
import velkor.NativeFaultException;
import velkor.Vector3d;
import velkor.VelkException;
import velkor.cadcaeprep.BeamSectionBox;
import velkor.cadcaeprep.BeamSectionTube;
import velkor.cadcaeprep.IdealizedBeam;
import velkor.cadcaeprep.IdealizedBeamManager;
import velkor.tests.ChildJvm;

/** Faults raised inside host operations, one kind at a time, by the thousand, and nested. */
final class Faults {
    private Faults() {}

    static final String BOX = "Velkor.CADCAEPrep.BeamSectionBox";
    static final String TUBE = "Velkor.CADCAEPrep.BeamSectionTube";
    static final String MANAGER = "Velkor.CADCAEPrep.IdealizedBeamManager";
    static final String BEAM = "Velkor.CADCAEPrep.IdealizedBeam";

    static final String THROWN = "C++ exception caught in ";

    /** A fault kind and what its NativeFaultException says. */
    record Kind(Fault fault, int signal, String message) {}

    static final List<Kind> KINDS = List.of(
            new Kind(Fault.NULL_WRITE, 11, "SIGSEGV (invalid memory access), signal 11, code 1, address (nil)"),
            new Kind(Fault.UNMAPPED_READ, 11, "SIGSEGV (invalid memory access), signal 11, code 1, address 0x1008"),
            new Kind(Fault.DIVIDE_BY_ZERO, 8, "SIGFPE (arithmetic fault), signal 8"),
            new Kind(Fault.ILLEGAL_INSTRUCTION, 4, "SIGILL (illegal instruction), signal 4"),
            new Kind(Fault.RUNTIME_ERROR, 0, ": std::runtime_error: injected failure 7"),
            new Kind(Fault.FOREIGN_THROW, 0, ": velkor::host::(anonymous namespace)::ForeignThrow"));

    /** Where a call is made: on the host main thread, or from this Java thread and handed over. */
    enum Path {
        MAIN_THREAD,
        DEFERRED;

        <T> T call(Callable<T> body) throws Exception {
            return this == MAIN_THREAD ? Host.onMainThread(body) : body.call();
        }
    }

    static final class Fixture {
        final IdealizedBeamManager manager = Host.manager();
        final String boxName = "reliability box " + System.nanoTime();
        final BeamSectionBox box = manager.addBeamSectionBox(boxName, 4, 3, 0.5, 0.25);
        final BeamSectionTube tube = manager.addBeamSectionTube("reliability tube " + System.nanoTime(), 2, 1);
        final Curve curve = Host.newCurve("reliability curve " + System.nanoTime(), new Vector3d(0, 0, 0),
                new Vector3d(0, 0, 1));
        final IdealizedBeam beam = manager.addIdealizedBeam(curve);

        Fixture() {
            beam.setSection(tube);
            beam.setMeshCollectorPrefix("KEEP");
        }

        double[] boxDims() {
            return new double[] {box.w(), box.h(), box.ttb(), box.tss()};
        }

        /** The model state that no failed call may change. */
        String state() {
            return java.util.Arrays.toString(boxDims()) + " " + beam.meshCollectorPrefix() + " "
                    + (beam.section() == tube) + " " + (manager.getSection(boxName) == box);
        }
    }

    /**
     * A host operation to fault in, and the call that reaches it; for a method without arguments
     * also its exported function, called raw to see the value it returns with the exception.
     */
    record Target(String iface, String operation, Callable<Object> call, String symbol, Object self,
            boolean objectResult) {
        Target(String iface, String operation, Callable<Object> call) {
            this(iface, operation, call, null, null, false);
        }
    }

    static final String EXPORTED = "Java_velkor_cadcaeprep_";

    static List<Target> targets(Fixture f) {
        return List.of(
                new Target(BOX, "edit", () -> {
                    f.box.edit(9, 9, 9, 9);
                    return null;
                }),
                new Target(BOX, "w", f.box::w, EXPORTED + "BeamSectionBox_1impl_w", f.box, false),
                new Target(BOX, "tss", f.box::tss, EXPORTED + "BeamSectionBox_1impl_tss", f.box, false),
                new Target(BEAM, "section", f.beam::section, EXPORTED + "IdealizedBeam_1impl_section", f.beam, true),
                new Target("Velkor.CADCAEPrep.IBeamSection", "name", f.box::name,
                        EXPORTED + "IBeamSection_1impl_name", f.box, true),
                new Target(MANAGER, "getSection", () -> f.manager.getSection(f.boxName)),
                new Target(BEAM, "setMeshCollectorPrefix", () -> {
                    f.beam.setMeshCollectorPrefix("LOST");
                    return null;
                }));
    }

    static NativeFaultException expectFault(Kind kind, Callable<?> call) {
        NativeFaultException e = Checks.thrown(NativeFaultException.class, call);
        Checks.equal(kind.signal, e.signal(), "signal of " + kind.fault);
        Checks.that(e.getMessage().startsWith(kind.signal == 0 ? THROWN : "native fault caught in ")
                && e.getMessage().contains(kind.message), kind.fault + ": " + e.getMessage());
        return e;
    }

    /**
     * Each kind in void, double, object and text-taking operations, on both paths: the
     * NativeFaultException reaches the caller's thread, the model is unchanged and the next call
     * works. Where the method takes no argument, a raw call shows that it returned its zero value
     * (0.0 with all bits zero, or null) along with the exception.
     */
    static String everyKindOnBothPaths() throws Exception {
        Fixture f = new Fixture();
        String state = f.state();
        int cases = 0;
        for (Path path : Path.values()) {
            for (Target target : targets(f)) {
                for (Kind kind : KINDS) {
                    long filtered = HostControl.faultsFiltered();
                    long deferred = HostControl.deferredCalls();
                    HostControl.injectNext(target.iface, target.operation, kind.fault, 7);
                    expectFault(kind, () -> path.call(target.call));
                    String where = kind.fault + " in " + target.operation + " " + path;
                    Checks.equal(filtered + 1, HostControl.faultsFiltered(), "faults filtered, " + where);
                    Checks.equal(path == Path.DEFERRED ? deferred + 1 : deferred, HostControl.deferredCalls(),
                            "calls handed over, " + where);
                    Checks.equal(state, path.call(f::state), "model after " + where);
                    if (target.symbol != null) {
                        HostControl.injectNext(target.iface, target.operation, kind.fault, 7);
                        Natives.Outcome raw = path.call(() -> Natives.call(target.symbol, target.self,
                                target.objectResult));
                        expectFault(kind, () -> {
                            throw (Exception) raw.pending();
                        });
                        Object zero = target.objectResult ? null : (Object) 0.0;
                        Checks.equal(zero, raw.value(), "value returned with the exception, " + where);
                        Checks.equal(filtered + 2, HostControl.faultsFiltered(), "faults filtered, " + where);
                    }
                    cases++;
                }
            }
        }
        return cases + " cases";
    }

    static final int IN_A_ROW = 100_000;
    static final int THREADS = 16;
    static final int PER_THREAD = 2_500;

    /**
     * 100,000 faults in a row on the host main thread, then faults on 16 threads at once (on their
     * own threads, in the bridge's hand-over, and on the host main thread) while other Java threads
     * raise the JVM's own exceptions from compiled code.
     */
    static String storm() throws Exception {
        Fixture f = new Fixture();
        String state = f.state();
        long filtered = HostControl.faultsFiltered();
        // One operation per kind; the two that hold a host text while the operation runs get the
        // two SIGSEGV kinds, whose text the guard frees after the jump.
        List<Target> all = targets(f);
        List<Target> targets = new ArrayList<>();
        for (int i = 0; i < KINDS.size(); i++) targets.add(all.get((i + 5) % all.size()));
        for (int i = 0; i < KINDS.size(); i++) {
            HostControl.inject(targets.get(i).iface, targets.get(i).operation, KINDS.get(i).fault, 7, -1);
        }
        Host.onMainThread(() -> {
            for (int i = 0; i < IN_A_ROW; i++) {
                int k = i % KINDS.size();
                expectFault(KINDS.get(k), targets.get(k).call);
            }
            return null;
        });
        HostControl.clearInjections();
        Checks.equal(0L, HostControl.textsAlive(), "host texts alive after the faults in a row");
        Checks.equal(200_000L, JvmExceptions.raise(100_000), "the JVM's own exceptions");
        Checks.equal(4_000L, Host.onMainThread(() -> JvmExceptions.raise(2_000)),
                "the JVM's own exceptions on the host main thread");
        // The filter saw the injected faults and none of the JVM's.
        Checks.equal(filtered + IN_A_ROW, HostControl.faultsFiltered(), "faults filtered in a row");
        Checks.equal(state, f.state(), "model after the faults in a row");

        // Every call handed over faults on its calling thread; every call made on the host main
        // thread faults there.
        filtered = HostControl.faultsFiltered();
        Kind onCaller = KINDS.get(0);
        Kind onMain = KINDS.get(3);
        HostControl.inject("ORVJni", "RunAsDeferred", onCaller.fault, 7, -1);
        HostControl.inject(BOX, "tss", onMain.fault, 7, -1);
        AtomicBoolean faulting = new AtomicBoolean(true);
        ExecutorService pool = Executors.newFixedThreadPool(THREADS + 4);
        CyclicBarrier start = new CyclicBarrier(THREADS + 4);
        List<Future<Long>> jvm = new ArrayList<>();
        List<Future<Long>> faults = new ArrayList<>();
        try {
            for (int t = 0; t < 4; t++) {
                jvm.add(pool.submit(() -> {
                    start.await();
                    long raised = 0;
                    while (faulting.get()) raised += JvmExceptions.raise(500);
                    return raised;
                }));
            }
            for (int t = 0; t < THREADS; t++) {
                faults.add(pool.submit(() -> {
                    start.await();
                    for (int i = 0; i < PER_THREAD; i++) {
                        expectFault(onCaller, f.box::w);
                        expectFault(onMain, () -> Host.onMainThread(f.box::tss));
                    }
                    return 2L * PER_THREAD;
                }));
            }
            long total = 0;
            for (Future<Long> done : faults) total += done.get();
            faulting.set(false);
            long raised = 0;
            for (Future<Long> done : jvm) raised += done.get();
            HostControl.clearInjections();
            Checks.equal(filtered + total, HostControl.faultsFiltered(), "faults filtered on 16 threads");
            Checks.equal(state, f.state(), "model after the faults on 16 threads");
            Checks.equal(state, Host.onMainThread(f::state), "model read on the host main thread");
            return "faults " + (IN_A_ROW + total) + " (" + IN_A_ROW + " in a row, " + total + " on " + THREADS
                    + " threads), JVM exceptions alongside " + raised;
        } finally {
            faulting.set(false);
            pool.shutdownNow();
        }
    }

    /**
     * A host operation calls back into Java, which makes host calls that fault: each inner guard
     * takes its own fault (and the JVM keeps its own exceptions inside the guards), and the outer
     * call goes on and does its work. Three guards deep as well.
     */
    static String nested() throws Exception {
        Fixture f = new Fixture();
        int calls = 0;
        for (Path path : Path.values()) {
            List<String> seen = new ArrayList<>();
            long filtered = HostControl.faultsFiltered();
            HostControl.callBackNext(BOX, "edit", () -> {
                Checks.that(Host.isMainThread(), "the call back runs on the host main thread");
                for (Kind kind : KINDS) {
                    HostControl.injectNext(TUBE, "ro", kind.fault, 7);
                    seen.add(expectFault(kind, f.tube::ro).getMessage());
                }
                seen.add("JVM " + JvmExceptions.raise(100));
                seen.add("ro " + f.tube.ro());
            });
            double[] dims = {5 + calls, 4, 1, 0.5};
            path.call(() -> {
                f.box.edit(dims[0], dims[1], dims[2], dims[3]);
                return null;
            });
            Checks.equal(KINDS.size() + 2, seen.size(), "inner calls made, " + path);
            Checks.equal("JVM 200", seen.get(KINDS.size()), "the JVM's own exceptions inside the guards");
            Checks.equal("ro 2.0", seen.get(KINDS.size() + 1), "inner call after the inner faults");
            Checks.equal(java.util.Arrays.toString(dims), java.util.Arrays.toString(f.boxDims()),
                    "the outer call did its work, " + path);
            Checks.equal(filtered + KINDS.size(), HostControl.faultsFiltered(), "faults filtered, " + path);
            calls++;

            // An inner fault that the Java code lets through fails the outer call, carrying it.
            HostControl.callBackNext(BOX, "edit", () -> {
                HostControl.injectNext(TUBE, "ro", Fault.DIVIDE_BY_ZERO, 7);
                f.tube.ro();
            });
            VelkException e = Checks.thrown(VelkException.class, () -> path.call(() -> {
                f.box.edit(1, 1, 1, 1);
                return null;
            }));
            Checks.equal(1209, e.code(), "status of a call back that threw");
            Checks.that(e.getSuppressed().length == 1 && e.getSuppressed()[0] instanceof NativeFaultException n
                    && n.signal() == 8, "the inner fault kept with the outer failure: " + e);
            Checks.equal(java.util.Arrays.toString(dims), java.util.Arrays.toString(f.boxDims()),
                    "the failed outer call changed nothing, " + path);

            // Three guards deep: the box's edit calls back, the tube's edit calls back again.
            List<String> deep = new ArrayList<>();
            HostControl.callBackNext(BOX, "edit", () -> {
                HostControl.callBackNext(TUBE, "edit", () -> {
                    HostControl.injectNext(BOX, "w", Fault.NULL_WRITE, 7);
                    expectFault(KINDS.get(0), f.box::w);
                    deep.add("fault");
                    deep.add("w " + f.box.w());
                });
                f.tube.edit(3, 1);
                deep.add("tube " + f.tube.ro());
            });
            path.call(() -> {
                f.box.edit(dims[0] + 1, dims[1], dims[2], dims[3]);
                return null;
            });
            Checks.equal(List.of("fault", "w " + dims[0], "tube 3.0"), deep, "calls three guards deep, " + path);
            Checks.equal(dims[0] + 1, f.box.w(), "the outermost call did its work, " + path);
            f.tube.edit(2, 1);
            calls++;

            // Once the inner guards are gone, a fault of the outer call, after its operation and
            // while it holds the name's text, is still its own guard's.
            long before = HostControl.faultsFiltered();
            HostControl.callBackNext(MANAGER, "getSection", () -> {
                HostControl.injectNext(TUBE, "ro", Fault.ILLEGAL_INSTRUCTION, 7);
                expectFault(KINDS.get(3), f.tube::ro);
                HostControl.injectNext("ORVJni", "GetRemotingProtocol", Fault.NULL_WRITE, 7);
            });
            expectFault(KINDS.get(0), () -> path.call(() -> f.manager.getSection(f.boxName)));
            Checks.equal(before + 2, HostControl.faultsFiltered(), "inner and outer fault filtered, " + path);
            Checks.equal(0L, HostControl.textsAlive(), "host texts alive after the outer fault, " + path);
            calls++;
        }
        return calls + " outer calls";
    }

    static final int[] FAULT_SIGNALS = {11, 7, 8, 4};  // SIGSEGV, SIGBUS, SIGFPE, SIGILL
    static List<String> handlersBeforeLoad;

    /** Which library handles each fault signal, by its file name. */
    static List<String> faultHandlers() {
        List<String> owners = new ArrayList<>();
        for (int signal : FAULT_SIGNALS) {
            String file = Natives.handlerOf(signal);
            owners.add(file.substring(file.lastIndexOf('/') + 1));
        }
        return owners;
    }

    /**
     * Loading the library changes no signal handler; its first guarded call installs its own for the
     * four fault signals, except under libjsig, where the JVM's stay installed and the library's are
     * only chained.
     */
    static String installedOnFirstUse() throws Exception {
        List<String> jvm = List.of("libjvm.so", "libjvm.so", "libjvm.so", "libjvm.so");
        Checks.equal(jvm, handlersBeforeLoad, "handlers before the libraries were loaded");
        Checks.equal(jvm, faultHandlers(), "handlers once the libraries are loaded and the host started");
        Host.manager().addBeamSectionRod("first guarded call " + System.nanoTime(), 1);
        boolean chained = Child.signalMode().contains("libjsig true");
        String library = "libvelkorjava_cadcaeprep.so";
        Checks.equal(chained ? jvm : List.of(library, library, library, library), faultHandlers(),
                "handlers after the first guarded call");
        return "handlers of SIGSEGV, SIGBUS, SIGFPE, SIGILL " + faultHandlers();
    }

    /** The filter declines: the fault must end the JVM through HotSpot's fatal error handling. */
    static String declined(String iface, String operation, Fault fault) throws Exception {
        Fixture f = new Fixture();
        // A fault inside the JVM's own code is declined by the filter itself.
        if (fault != Fault.BAD_JNI_REFERENCE) HostControl.declineFaults(true);
        HostControl.injectNext(iface, operation, fault, 7);
        ChildJvm.report("calling with the fault declined");
        try {
            ChildJvm.report("UNREACHED: the call returned " + f.box.w());
        } catch (Throwable t) {
            ChildJvm.report("UNREACHED: the call threw " + t);
        }
        return "UNREACHED";
    }
}
