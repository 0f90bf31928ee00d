package velkor.tests;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.List;
import java.util.Map;
import org.junit.jupiter.api.Test;
import velkor.VelkException;
import velkor.cadcaeprep.BeamSectionBar;
import velkor.host.Host;
import velkor.host.HostControl.Fault;
import velkor.host.HostControl;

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
        ChildJvm.report("name " + name.equals("native caller \u00e9") + ", type " + type + ", w " + w);
        HostControl.injectNext("Velkor.CADCAEPrep.BeamSectionBar", "h", Fault.STATUS, 6161);
        try {
            HostControl.callFromNativeThread(PREFIX + "BeamSectionBar_1impl_h", bar, false);
        } catch (VelkException e) {
            ChildJvm.report("refused " + e.code());
        }
        ChildJvm.report("deferred " + HostControl.deferredCalls() + ", global references " + HostControl.globalRefs());
    }

    @Test
    void resultsAndExceptionsComeBackToANativeCaller() throws Exception {
        ChildJvm.Result result = ChildJvm.run(List.of("-Xcheck:jni"), Map.of(), NativeCallerTest.class.getName());
        assertEquals(0, result.exit(), result.toString());
        assertEquals(List.of("name true, type BAR, w 4.9E-324", "refused 6161", "deferred 4, global references 0"),
                result.report(), result.toString());
        assertEquals(List.of(), result.jniCheckMessages(), result.toString());
    }
}
