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
import velkor.VelkException;
import velkor.cadcaeprep.BeamSectionRod;

/**
 * An interface that reports a wrong unique ID fails the first call of its class. The library checks
 * once per process, so the check runs in a child JVM that sets the wrong ID before any call.
 */
class WrongUniqueIdTest extends HostTest {
    /** The child JVM: one rod section, then its first dimension read. */
    public static void main(String[] args) {
        Host.start();
        BeamSectionRod rod = Host.manager().addBeamSectionRod("probe", 2.5);
        try {
            System.out.println("first call returned " + rod.r());
        } catch (VelkException e) {
            System.out.println("first call: " + e.code() + " " + e.getMessage());
        }
        System.out.println("lookups " + HostControl.lookups("Velkor.CADCAEPrep.BeamSectionRod"));
    }

    @Test
    void theFirstCallOfTheClassRaisesTheFailedCheck() throws Exception {
        String java = System.getProperty("java.home") + File.separator + "bin" + File.separator + "java";
        Process child = new ProcessBuilder(List.of(java,
                        "-Djava.library.path=" + System.getProperty("java.library.path"),
                        "-Dvelkor.host.wrongUniqueId=Velkor.CADCAEPrep.BeamSectionRod",
                        "-cp", System.getProperty("java.class.path"),
                        WrongUniqueIdTest.class.getName()))
                .redirectErrorStream(true)
                .start();
        assertTrue(child.waitFor(60, TimeUnit.SECONDS), "child JVM hung");
        String output = new String(child.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertEquals(0, child.exitValue(), output);
        assertTrue(output.contains("first call: 1207 interface Velkor.CADCAEPrep.BeamSectionRod reports unique ID"
                + " 0x5516D7E6, expected 0xAAE92819"), output);
        assertTrue(output.contains("lookups 1"), output);
    }
}
