package velkor.tests;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import velkor.VelkException;
import velkor.cadcaeprep.BeamSectionBar;
import velkor.host.Host;
import velkor.host.HostControl;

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
        Host.start();
        BeamSectionBar bar = Host.onMainThread(() -> Host.manager().addBeamSectionBar("first deferred", 2.5, 4.0));
        ChildJvm.report("w " + HostControl.callFromThisThread(PREFIX + "BeamSectionBar_1impl_w", bar, false));
        ChildJvm.report("type " + HostControl.callFromThisThread(PREFIX + "IBeamSection_1impl_type", bar, true));
        // No object to learn the method from: refused before it runs, and nothing is kept.
        try {
            ChildJvm.report("h " + HostControl.callFromThisThread(PREFIX + "BeamSectionBar_1impl_h", null, false));
        } catch (VelkException e) {
            ChildJvm.report("refused " + e.code());
        }
        ChildJvm.report("h " + HostControl.callFromThisThread(PREFIX + "BeamSectionBar_1impl_h", bar, false));
        ChildJvm.report("name " + HostControl.callFromNativeThread(PREFIX + "IBeamSection_1impl_name", bar, true));
        if (!checked) ChildJvm.report("from Java " + bar.w() + " " + bar.h() + " " + bar.type() + " " + bar.name());
        ChildJvm.report("global references " + HostControl.globalRefs());
    }

    @ParameterizedTest
    @ValueSource(strings = {"plain", "checked"})
    void valuesComeBackAsWhatTheyAre(String mode) throws Exception {
        List<String> options = new ArrayList<>(List.of("-XX:-CreateCoredumpOnCrash",
                "-XX:ErrorFile=" + ChildJvm.scratch().resolve("hs_err_first_deferred_%p.log")));
        if (mode.equals("checked")) options.add("-Xcheck:jni");
        ChildJvm.Result result = ChildJvm.run(options, Map.of(), FirstDeferredCallTest.class.getName(), mode);
        assertEquals(0, result.exit(), result.toString());
        assertEquals(List.of(), result.jniCheckMessages(), result.toString());
        List<String> expected = new ArrayList<>(List.of("w 2.5", "type BAR", "refused 1209", "h 4.0",
                "name first deferred"));
        if (mode.equals("plain")) expected.add("from Java 2.5 4.0 BAR first deferred");
        expected.add("global references 0");
        assertEquals(expected, result.report(), result.toString());
    }
}
