package velkor.tests;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertInstanceOf;
import static org.junit.jupiter.api.Assertions.assertThrows;

import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.EnumSource;
import org.junit.jupiter.api.Test;
import velkor.VelkException;
import velkor.cadcaeprep.BeamSectionRod;
import velkor.host.Host;
import velkor.host.HostControl;

/** Java code called back from inside host operations, on the host main thread. */
class CallBackTest extends HostTest {
    static final String ROD = "Velkor.CADCAEPrep.BeamSectionRod";

    @ParameterizedTest
    @EnumSource(On.class)
    void eachArmedOperationRunsItsOwnCallBackOnTheMainThread(On on) throws Exception {
        BeamSectionRod rod = manager.addBeamSectionRod(unique("called back"), 3);
        List<String> seen = new ArrayList<>();
        HostControl.callBackNext(ROD, "r", () -> seen.add("r on main " + Host.isMainThread() + " " + rod.name()));
        HostControl.callBackNext(ROD, "edit", () -> seen.add("edit"));
        on.run(() -> rod.edit(4));
        assertEquals(4.0, on.call(rod::r));
        assertEquals(List.of("edit", "r on main true " + rod.name()), seen);
    }

    @ParameterizedTest
    @EnumSource(On.class)
    void aCallBackThatThrowsFailsTheOperationAndIsKept(On on) throws Exception {
        BeamSectionRod rod = manager.addBeamSectionRod(unique("called back"), 3);
        HostControl.callBackNext(ROD, "edit", () -> {
            throw new IllegalStateException("from the call-back");
        });
        VelkException e = assertThrows(VelkException.class, () -> on.run(() -> rod.edit(5)));
        assertEquals(1209, e.code());
        assertEquals(1, e.getSuppressed().length);
        assertInstanceOf(IllegalStateException.class, e.getSuppressed()[0]);
        assertEquals(3.0, rod.r(), "the failed operation changed nothing");
    }

    @Test
    void aSecondCallBackReplacesTheFirstAndClearingReleasesIt() {
        BeamSectionRod rod = manager.addBeamSectionRod(unique("called back once"), 3);
        List<String> seen = new ArrayList<>();
        long held = HostControl.globalRefs();
        HostControl.callBackNext(ROD, "r", () -> seen.add("first"));
        HostControl.callBackNext(ROD, "r", () -> seen.add("second"));
        assertEquals(held + 1, HostControl.globalRefs(), "a second call-back replaces the first");
        assertEquals(3.0, rod.r());
        assertEquals(List.of("second"), seen);
        assertEquals(held, HostControl.globalRefs(), "a call-back made is released");

        HostControl.callBackNext(ROD, "r", () -> seen.add("cleared"));
        HostControl.clearInjections();
        assertEquals(held, HostControl.globalRefs(), "a call-back not made is released with the injections");
        assertEquals(3.0, rod.r());
        assertEquals(List.of("second"), seen, "a released call-back is never made");
    }
}
