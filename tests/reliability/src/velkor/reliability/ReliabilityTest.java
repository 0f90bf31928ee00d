package velkor.reliability;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import velkor.reliability.ChildJvm.Mode;

/**
 * The fault scenarios, each in a child JVM of its own, as the JVM runs by default, with the signal
 * chaining library preloaded and with -Xrs; and the soak.
 */
class ReliabilityTest {
    static Stream<Arguments> scenariosInEveryMode() {
        return Stream.of("install", "faults", "storm", "nested")
                .flatMap(s -> Stream.of(Mode.values()).map(m -> Arguments.of(s, m)));
    }

    static void passes(ChildJvm.Result result, String scenario) {
        assertEquals(0, result.exit(), result.toString());
        assertTrue(result.output().contains("PASS " + scenario), result.toString());
        System.out.println(result.output().lines().filter(l -> l.startsWith("PASS")).findFirst().orElseThrow());
    }

    @ParameterizedTest(name = "{0} {1}")
    @MethodSource("scenariosInEveryMode")
    void theJvmSurvivesEveryCaughtFault(String scenario, Mode mode) throws Exception {
        ChildJvm.Result result = ChildJvm.run(mode, List.of(), Child.class.getName(), scenario);
        assertTrue(result.output().startsWith(mode.expected() + "\n"), result.toString());
        passes(result, scenario);
    }

    static Stream<Arguments> declinedInEveryMode() {
        return Stream.of(
                        // On the host main thread, and on the calling Java thread in the hand-over.
                        Arguments.of("Velkor.CADCAEPrep.BeamSectionBox", "w", "NULL_WRITE", "SIGSEGV (0xb)",
                                "JavaThread \"velkor-host-main\""),
                        Arguments.of("ORVJni", "RunAsDeferred", "DIVIDE_BY_ZERO", "SIGFPE (0x8)",
                                "j  velkor.cadcaeprep.BeamSectionBox_impl.w()D"))
                .flatMap(a -> Stream.of(Mode.values()).map(m -> {
                    Object[] args = a.get();
                    return Arguments.of(args[0], args[1], args[2], args[3], args[4], m);
                }));
    }

    @ParameterizedTest(name = "{2} in {0}.{1} {5}")
    @MethodSource("declinedInEveryMode")
    void aDeclinedFaultEndsTheJvmWithItsFatalErrorReport(String iface, String operation, String fault, String signal,
            String thread, Mode mode) throws Exception {
        Path dir = Files.createTempDirectory(ChildJvm.scratch(), "declined");
        ChildJvm.Result result = ChildJvm.run(mode, List.of("-XX:ErrorFile=" + dir.resolve("hs_err_%p.log")),
                Child.class.getName(), "declined", iface, operation, fault);
        String output = result.output();
        assertTrue(output.startsWith(mode.expected() + "\n"), output);
        // HotSpot exits with 1 after its report when it writes no core file.
        assertEquals(1, result.exit(), result.toString());
        assertTrue(output.contains("calling with the fault declined"), output);
        assertFalse(output.contains("UNREACHED"), output);
        assertTrue(output.contains("A fatal error has been detected by the Java Runtime Environment"), output);
        assertTrue(output.contains(signal), output);

        List<Path> reports;
        try (Stream<Path> files = Files.list(dir)) {
            reports = files.filter(p -> p.getFileName().toString().startsWith("hs_err_")).toList();
        }
        assertEquals(1, reports.size(), "fatal error reports in " + dir + "\n" + output);
        String report = Files.readString(reports.get(0));
        Matcher frame = Pattern.compile("# Problematic frame:\\n# (.*)").matcher(report);
        assertTrue(frame.find(), report);
        // The faulting instruction, in the host layer, not the library's signal handler.
        assertTrue(frame.group(1).startsWith("C  [libvelkorhost.so+"), frame.group(1));
        assertTrue(frame.group(1).contains("velkor::host::"), frame.group(1));
        assertTrue(report.contains(thread), "the faulting thread in the report: " + thread);
        assertFalse(report.contains("NativeFaultException"), "no Java exception was raised for the fault");
        Files.delete(reports.get(0));
        Files.delete(dir);
    }

    @Test
    void aBoundedSoakLosesNoCallAndHoldsNothing() throws Exception {
        passes(ChildJvm.run(Mode.PLAIN, List.of("-Xms192m", "-Xmx192m", "-XX:+AlwaysPreTouch"),
                Child.class.getName(), "soak"), "soak");
    }
}
