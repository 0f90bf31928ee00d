package velkor.tests;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.File;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.TimeUnit;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import velkor.Host;
import velkor.HostControl;
import velkor.VelkException;
import velkor.cadcaeprep.BeamSectionBar;

/**
 * The first deferred call of a method, made by C++ inside another Java native method on the calling
 * thread: the Java frame on top then belongs to that other method (which returns an object), not to
 * the one called. Each value must still come back as what it is, and so must later calls. In a
 * child JVM, so that these are the first deferred calls of their methods in the process; once as
 * is, once under -Xcheck:jni, where the calls made from Java are left out (they hand the main
 * thread the caller's local references, which -Xcheck:jni rejects).
 */
class FirstDeferredCallTest {
    private static final String PREFIX = "Java_velkor_cadcaeprep_";

    /** The child JVM: args[0] is "checked" under -Xcheck:jni. */
    public static void main(String[] args) throws Exception {
        boolean checked = args.length > 0 && args[0].equals("checked");
        List<String> report = new ArrayList<>();
        Host.start();
        BeamSectionBar bar = Host.onMainThread(() -> Host.manager().addBeamSectionBar("first deferred", 2.5, 4.0));
        report.add("w " + HostControl.callFromThisThread(PREFIX + "BeamSectionBar_1impl_w", bar, false));
        report.add("type " + HostControl.callFromThisThread(PREFIX + "IBeamSection_1impl_type", bar, true));
        // No object to learn the method from: refused before it runs, and nothing is kept.
        try {
            report.add("h " + HostControl.callFromThisThread(PREFIX + "BeamSectionBar_1impl_h", null, false));
        } catch (VelkException e) {
            report.add("refused " + e.code());
        }
        report.add("h " + HostControl.callFromThisThread(PREFIX + "BeamSectionBar_1impl_h", bar, false));
        report.add("name " + HostControl.callFromNativeThread(PREFIX + "IBeamSection_1impl_name", bar, true));
        if (!checked) report.add("from Java " + bar.w() + " " + bar.h() + " " + bar.type() + " " + bar.name());
        report.add("global references " + HostControl.globalRefs());
        Files.write(Path.of(System.getProperty("velkor.report")), report);
    }

    @ParameterizedTest
    @ValueSource(strings = {"plain", "checked"})
    void valuesComeBackAsWhatTheyAre(String mode, @TempDir Path dir) throws Exception {
        Path report = dir.resolve("report"), output = dir.resolve("output");
        String java = System.getProperty("java.home") + File.separator + "bin" + File.separator + "java";
        List<String> command = new ArrayList<>(List.of(java, "-XX:-CreateCoredumpOnCrash",
                "-XX:ErrorFile=" + dir.resolve("hs_err.log"), "-Dvelkor.report=" + report,
                "-Djava.library.path=" + System.getProperty("java.library.path"),
                "-cp", System.getProperty("java.class.path")));
        if (mode.equals("checked")) command.add(1, "-Xcheck:jni");
        command.addAll(List.of(FirstDeferredCallTest.class.getName(), mode));
        Process child = new ProcessBuilder(command).redirectErrorStream(true).redirectOutput(output.toFile()).start();
        assertTrue(child.waitFor(60, TimeUnit.SECONDS), "child JVM hung");
        String printed = Files.readString(output);
        assertEquals(0, child.exitValue(), printed);
        assertFalse(printed.contains("WARNING in native method:"), printed);
        List<String> expected = new ArrayList<>(List.of("w 2.5", "type BAR", "refused 1209", "h 4.0",
                "name first deferred"));
        if (mode.equals("plain")) expected.add("from Java 2.5 4.0 BAR first deferred");
        expected.add("global references 0");
        assertEquals(expected, Files.readAllLines(report), printed);
    }
}
