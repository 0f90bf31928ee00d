package velkor.reliability;

import java.io.IOException;
import java.lang.management.ManagementFactory;
import java.nio.file.Files;
import java.nio.file.Path;
import velkor.host.Host;
import velkor.host.HostControl;
import velkor.tests.ChildJvm;

/**
 * The entry point of the child JVMs: runs one scenario, checks that the host layer holds nothing
 * afterwards and reports "PASS" with the scenario's figures. A failed check ends the JVM with its
 * exception and exit code 1; a crash ends it the way HotSpot ends. A new scenario is one more case
 * here and one more name in ReliabilityTest.
 */
public final class Child {
    private Child() {}

    public static void main(String[] args) throws Exception {
        ChildJvm.report(signalMode());
        // Nothing of the library has run yet.
        if (args[0].equals("install")) Faults.handlersBeforeLoad = Faults.faultHandlers();
        Host.start();
        long filtered = HostControl.faultsFiltered();
        String figures = switch (args[0]) {
            case "install" -> Faults.installedOnFirstUse();
            case "faults" -> Faults.everyKindOnBothPaths();
            case "storm" -> Faults.storm();
            case "nested" -> Faults.nested();
            case "declined" -> Faults.declined(args[1], args[2], HostControl.Fault.valueOf(args[3]));
            case "soak" -> Soak.run();
            default -> throw new IllegalArgumentException("no scenario " + args[0]);
        };
        Checks.equal(0L, HostControl.textsAlive(), "host texts alive");
        Checks.equal(0L, HostControl.globalRefs(), "global references held by the host layer");
        ChildJvm.report("PASS " + args[0] + ": " + figures + "; faults filtered "
                + (HostControl.faultsFiltered() - filtered) + "; host texts and global references left 0");
    }

    /** What the parent checks against the mode it asked for. */
    static String signalMode() throws IOException {
        boolean libjsig = Files.readString(Path.of("/proc/self/maps")).contains("/libjsig.so");
        boolean xrs = ManagementFactory.getRuntimeMXBean().getInputArguments().contains("-Xrs");
        return "signal mode: libjsig " + libjsig + ", -Xrs " + xrs;
    }
}
