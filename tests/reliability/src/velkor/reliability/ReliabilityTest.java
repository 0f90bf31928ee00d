package velkor.reliability;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.Map;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import org.junit.jupiter.params.provider.ValueSource;
import velkor.tests.ChildJvm;

/**
 * The fault scenarios, each in a child JVM of its own, as the JVM runs by default, with the signal
 * chaining library preloaded and with -Xrs; and the soak.
 */
class ReliabilityTest {
    /** The scenarios of Child that end in PASS. */
    static final List<String> SCENARIOS = List.of("install", "faults", "storm", "nested");

    static Stream<Arguments> scenariosInEveryMode() {
        return SCENARIOS.stream().flatMap(s -> Stream.of(SignalMode.values()).map(m -> Arguments.of(s, m)));
    }

    /** The child reported its mode first and PASS last, and exited normally. */
    static void passes(ChildJvm.Result result, SignalMode mode, String scenario) {
        assertEquals(0, result.exit(), result.toString());
        List<String> report = result.report();
        assertEquals(2, report.size(), result.toString());
        assertEquals(mode.expected(), report.get(0), result.toString());
        assertTrue(report.get(1).startsWith("PASS " + scenario + ": "), result.toString());
        System.out.println(report.get(1));
    }

    @ParameterizedTest(name = "{0} {1}")
    @MethodSource("scenariosInEveryMode")
    void theJvmSurvivesEveryCaughtFault(String scenario, SignalMode mode) throws Exception {
        passes(mode.run(List.of(), Child.class.getName(), scenario), mode, scenario);
    }

    /**
     * What the JVM prints of its own before and among the child's lines ("Picked up
     * JAVA_TOOL_OPTIONS", a unified-logging warning where no large pages are configured) changes no
     * verdict.
     */
    static final Map<String, String> NOISY = Map.of("JAVA_TOOL_OPTIONS", "-Xmx512m -XX:+UseLargePages");

    @ParameterizedTest(name = "{0}")
    @ValueSource(strings = {"install", "faults", "nested"})
    void aJvmThatPrintsOfItsOwnChangesNoVerdict(String scenario) throws Exception {
        ChildJvm.Result result = SignalMode.PLAIN.run(List.of(), NOISY, Child.class.getName(), scenario);
        assertTrue(result.console().contains("Picked up JAVA_TOOL_OPTIONS: "), result.toString());
        passes(result, SignalMode.PLAIN, scenario);
    }

    static Stream<Arguments> declinedInEveryMode() {
        return Stream.of(
                        // On the host main thread, and on the calling Java thread in the hand-over:
                        // the faulting instruction in the host layer, not the library's handler.
                        Arguments.of("Velkor.CADCAEPrep.BeamSectionBox", "w", "NULL_WRITE", "SIGSEGV (0xb)",
                                "JavaThread \"velkor-host-main\"", "C  [libvelkorhost.so+"),
                        Arguments.of("ORVJni", "RunAsDeferred", "DIVIDE_BY_ZERO", "SIGFPE (0x8)",
                                "j  velkor.cadcaeprep.BeamSectionBox_impl.w()D", "C  [libvelkorhost.so+"),
                        // Inside the JVM's own code, which the filter declines by itself.
                        Arguments.of("Velkor.CADCAEPrep.BeamSectionBox", "w", "BAD_JNI_REFERENCE", "SIGSEGV (0xb)",
                                "JavaThread \"velkor-host-main\"", "V  [libjvm.so+"))
                .flatMap(a -> Stream.of(SignalMode.values()).map(m -> {
                    Object[] args = a.get();
                    return Arguments.of(args[0], args[1], args[2], args[3], args[4], args[5], m);
                }));
    }

    @ParameterizedTest(name = "{2} in {0}.{1} {6}")
    @MethodSource("declinedInEveryMode")
    void aDeclinedFaultEndsTheJvmWithItsFatalErrorReport(String iface, String operation, String fault, String signal,
            String thread, String problematicFrame, SignalMode mode) throws Exception {
        Path dir = Files.createTempDirectory(ChildJvm.scratch(), "declined");
        ChildJvm.Result result = mode.run(List.of("-XX:ErrorFile=" + dir.resolve("hs_err_%p.log")),
                Child.class.getName(), "declined", iface, operation, fault);
        // HotSpot exits with 1 after its report when it writes no core file.
        assertEquals(1, result.exit(), result.toString());
        assertEquals(List.of(mode.expected(), "calling with the fault declined"), result.report(), result.toString());

        List<Path> reports;
        try (Stream<Path> files = Files.list(dir)) {
            reports = files.filter(p -> p.getFileName().toString().startsWith("hs_err_")).toList();
        }
        assertEquals(1, reports.size(), "fatal error reports in " + dir + "\n" + result);
        String report = Files.readString(reports.get(0));
        assertTrue(report.startsWith("#\n# A fatal error has been detected by the Java Runtime Environment:\n"),
                report);
        assertTrue(report.contains("#  " + signal + " at pc="), report);
        Matcher frame = Pattern.compile("# Problematic frame:\\n# (.*)").matcher(report);
        assertTrue(frame.find(), report);
        assertTrue(frame.group(1).startsWith(problematicFrame), frame.group(1));
        if (problematicFrame.startsWith("C  ")) assertTrue(frame.group(1).contains("velkor::host::"), frame.group(1));
        assertTrue(report.contains(thread), "the faulting thread in the report: " + thread);
        assertFalse(report.contains("NativeFaultException"), "no Java exception was raised for the fault");
        Files.delete(reports.get(0));
        Files.delete(dir);
    }

    @Test
    void aBoundedSoakLosesNoCallAndHoldsNothing() throws Exception {
        passes(SignalMode.PLAIN.run(List.of("-Xms192m", "-Xmx192m", "-XX:+AlwaysPreTouch"), Child.class.getName(),
                "soak"), SignalMode.PLAIN, "soak");
    }
}
