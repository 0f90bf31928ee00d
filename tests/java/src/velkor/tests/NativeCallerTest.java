package velkor.tests;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.File;
import java.nio.charset.StandardCharsets;
import java.util.List;
import java.util.concurrent.TimeUnit;
import org.junit.jupiter.api.Test;
import velkor.Host;
import velkor.HostControl;
import velkor.HostControl.Fault;
import velkor.VelkException;
import velkor.cadcaeprep.BeamSectionBar;

/**
 * A caller with no Java frame at all (a native thread calling an exported function) is handed over
 * like any other: object and double results and exceptions come back. It runs in a child JVM, so
 * that these are the first deferred calls of their methods, under -Xcheck:jni, which such a caller
 * passes: it hands over global references only.
 */
class NativeCallerTest extends HostTest {
    private static final String PREFIX = "Java_velkor_cadcaeprep_";

    /** The child JVM. */
    public static void main(String[] args) throws Exception {
        Host.start();
        BeamSectionBar bar = Host.onMainThread(
                () -> Host.manager().addBeamSectionBar("native caller \u00e9", Double.MIN_VALUE, 2.5));
        Object name = HostControl.callFromNativeThread(PREFIX + "IBeamSection_1impl_name", bar, true);
        Object type = HostControl.callFromNativeThread(PREFIX + "IBeamSection_1impl_type", bar, true);
        Object w = HostControl.callFromNativeThread(PREFIX + "BeamSectionBar_1impl_w", bar, false);
        System.out.println("name " + name.equals("native caller \u00e9") + ", type " + type + ", w " + w);
        HostControl.injectNext("Velkor.CADCAEPrep.BeamSectionBar", "h", Fault.STATUS, 6161);
        try {
            HostControl.callFromNativeThread(PREFIX + "BeamSectionBar_1impl_h", bar, false);
        } catch (VelkException e) {
            System.out.println("refused " + e.code());
        }
        System.out.println("deferred " + HostControl.deferredCalls() + ", global references " + HostControl.globalRefs());
    }

    @Test
    void resultsAndExceptionsComeBackToANativeCaller() throws Exception {
        String java = System.getProperty("java.home") + File.separator + "bin" + File.separator + "java";
        Process child = new ProcessBuilder(List.of(java,
                        "-Xcheck:jni", "-Djava.library.path=" + System.getProperty("java.library.path"),
                        "-cp", System.getProperty("java.class.path"), NativeCallerTest.class.getName()))
                .redirectError(ProcessBuilder.Redirect.PIPE)
                .start();
        String output = new String(child.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        String errors = new String(child.getErrorStream().readAllBytes(), StandardCharsets.UTF_8);
        assertTrue(child.waitFor(60, TimeUnit.SECONDS), "child JVM hung");
        assertEquals(0, child.exitValue(), output + errors);
        // -Xcheck:jni prints its notes about the library's signal handlers on the same stream.
        List<String> probe = output.lines().filter(l -> l.matches("(name|refused|deferred) .*")).toList();
        assertEquals(List.of("name true, type BAR, w 4.9E-324", "refused 6161", "deferred 4, global references 0"),
                probe, output + errors);
    }
}
