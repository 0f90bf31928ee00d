package velkor.tests;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.List;
import java.util.Map;
import org.junit.jupiter.api.Test;
import velkor.VelkException;
import velkor.cadcaeprep.BeamSectionRod;
import velkor.host.Host;
import velkor.host.HostControl;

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
            ChildJvm.report("first call returned " + rod.r());
        } catch (VelkException e) {
            ChildJvm.report("first call: " + e.code() + " " + e.getMessage());
        }
        ChildJvm.report("lookups " + HostControl.lookups("Velkor.CADCAEPrep.BeamSectionRod"));
    }

    @Test
    void theFirstCallOfTheClassRaisesTheFailedCheck() throws Exception {
        ChildJvm.Result result = ChildJvm.run(List.of("-Dvelkor.host.wrongUniqueId=Velkor.CADCAEPrep.BeamSectionRod"),
                Map.of(), WrongUniqueIdTest.class.getName());
        assertEquals(0, result.exit(), result.toString());
        assertEquals(List.of("first call: 1207 interface Velkor.CADCAEPrep.BeamSectionRod reports unique ID"
                        + " 0x5516D7E6, expected 0xAAE92819", "lookups 1"), result.report(), result.toString());
    }
}
