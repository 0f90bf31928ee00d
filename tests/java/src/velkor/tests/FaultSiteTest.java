package velkor.tests;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.List;
import java.util.regex.Pattern;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.EnumSource;
import org.junit.jupiter.params.provider.MethodSource;
import velkor.NativeFaultException;
import velkor.cadcaeprep.BeamSectionBox;
import velkor.cadcaeprep.BeamSectionRod;
import velkor.cadcaeprep.IdealizedBeam;
import velkor.host.Host;
import velkor.host.HostControl;
import velkor.host.HostControl.Fault;

/**
 * What a NativeFaultException tells of where it happened: the host operation that was running,
 * and for a fault the module and offset of the faulting instruction with the nearest exported
 * symbol, in its message and through its accessors, on the main thread and handed over.
 */
class FaultSiteTest extends HostTest {
    static BeamSectionRod rod;
    static BeamSectionBox box;
    static IdealizedBeam beam;

    @BeforeAll
    static void fixture() {
        startHost();
        rod = manager.addBeamSectionRod(unique("site rod"), 2);
        box = manager.addBeamSectionBox(unique("site box"), 4, 3, 0.5, 0.25);
        beam = manager.addIdealizedBeam(Host.newCurve(unique("site curve"), new velkor.Vector3d(0, 0, 0),
                new velkor.Vector3d(0, 0, 1)));
    }

    /** A fault kind, its signal and what the message says it caught. */
    record Kind(Fault fault, int signal, String caught) {
        boolean located() {
            return signal != 0;
        }

        @Override
        public String toString() {
            return fault.name();
        }
    }

    static final List<Kind> KINDS = kinds();

    // aarch64 divides by zero without a trap: there that kind is no fault.
    private static List<Kind> kinds() {
        List<Kind> kinds = new ArrayList<>(List.of(
                new Kind(Fault.NULL_WRITE, 11, "SIGSEGV (invalid memory access), signal 11, code 1, address (nil)"),
                new Kind(Fault.UNMAPPED_READ, 11, "SIGSEGV (invalid memory access), signal 11, code 1, address 0x1008"),
                new Kind(Fault.ILLEGAL_INSTRUCTION, 4, "SIGILL (illegal instruction), signal 4"),
                new Kind(Fault.RUNTIME_ERROR, 0, "std::runtime_error: injected failure 7"),
                new Kind(Fault.FOREIGN_THROW, 0, "velkor::host::(anonymous namespace)::ForeignThrow")));
        if (!"aarch64".equals(System.getProperty("os.arch"))) {
            kinds.add(new Kind(Fault.DIVIDE_BY_ZERO, 8, "SIGFPE (arithmetic fault), signal 8"));
        }
        return kinds;
    }

    /** A host operation, as injection names it and as the message names it, and a call reaching it. */
    record Target(String iface, String operation, String named, ThrowingRunnable call) {
        @Override
        public String toString() {
            return named;
        }
    }

    static List<Target> targets() {
        return List.of(
                // A dimension's name is found only when the message is made.
                new Target("Velkor.CADCAEPrep.BeamSectionRod", "r", "BeamSectionRod.r", rod::r),
                new Target("Velkor.CADCAEPrep.BeamSectionBox", "edit", "BeamSectionBox.edit", () -> box.edit(9, 9, 9, 9)),
                new Target("Velkor.CADCAEPrep.IdealizedBeam", "setMeshCollectorPrefix",
                        "IdealizedBeam.setMeshCollectorPrefix", () -> beam.setMeshCollectorPrefix("LOST")),
                new Target("Velkor.CADCAEPrep.IdealizedBeamManager", "addBeamSectionRod",
                        "IdealizedBeamManager.addBeamSectionRod", () -> manager.addBeamSectionRod(unique("lost"), 1)));
    }

    static Stream<Arguments> everyKindInEveryTargetOnBothThreads() {
        List<Arguments> all = new ArrayList<>();
        for (Kind kind : KINDS) {
            for (Target target : targets()) {
                for (On on : On.values()) all.add(Arguments.of(kind, target, on));
            }
        }
        return all.stream();
    }

    static final String HOST_MODULE = System.mapLibraryName("velkorhost");
    /** The stand-in host's exported function that performs an injected fault. */
    static final String INJECTING = "velkor::host::PerformFault(velkor::host::Fault, int)";

    /** A plain store in the exported function: its symbol is found. */
    @ParameterizedTest
    @EnumSource(On.class)
    void aFaultInAnExportedFunctionNamesItsSymbol(On on) throws Exception {
        HostControl.injectNext("Velkor.CADCAEPrep.BeamSectionRod", "r", Fault.NULL_WRITE, 0);
        NativeFaultException e = assertThrows(NativeFaultException.class, () -> on.run(rod::r));
        assertEquals(INJECTING, e.symbol(), e.getMessage());
        String at = ", at " + HOST_MODULE + "+0x" + Long.toHexString(e.offset()) + " (" + INJECTING + "+0x";
        assertTrue(Pattern.matches(".*" + Pattern.quote(at) + "[0-9a-f]+\\)", e.getMessage()), e.getMessage());
    }

    @ParameterizedTest(name = "{0} in {1} {2}")
    @MethodSource("everyKindInEveryTargetOnBothThreads")
    void namesTheOperationAndForAFaultWhereItsInstructionLies(Kind kind, Target target, On on) throws Exception {
        HostControl.injectNext(target.iface, target.operation, kind.fault, 7);
        NativeFaultException e = assertThrows(NativeFaultException.class, () -> on.run(target.call));
        assertEquals(kind.signal, e.signal());
        assertEquals(target.named, e.operation());
        String caught = (kind.located() ? "native fault" : "C++ exception") + " caught in " + target.named + ": "
                + kind.caught;
        assertTrue(e.getMessage().startsWith(caught), e.getMessage());
        if (kind.located()) {
            // The injected fault's instruction lies in the stand-in host's library.
            assertEquals(HOST_MODULE, e.module(), e.getMessage());
            assertTrue(e.offset() > 0, e.getMessage());
            assertNotEquals(0, e.instruction());
            // Where the compiler moved the instruction out of the function's
            // extent (a trap on a cold path), no symbol holds it.
            if (e.symbol() != null) assertEquals(INJECTING, e.symbol(), e.getMessage());
            String at = ", at " + HOST_MODULE + "+0x" + Long.toHexString(e.offset());
            String symbol = e.symbol() == null ? "" : " (" + e.symbol() + "+0x";
            assertTrue(e.getMessage().endsWith(at) || e.getMessage().contains(at + symbol), e.getMessage());
        } else {
            assertEquals(caught, e.getMessage());
            assertEquals(0, e.instruction());
            assertNull(e.module());
            assertEquals(-1, e.offset());
            assertNull(e.symbol());
        }
    }

    /**
     * Where no host operation runs (a fault in one of the services the library calls around
     * operations) the message says a host call and the operation is null; the instruction is still
     * located. An operation that ended leaves no name behind for the next fault.
     */
    @ParameterizedTest
    @EnumSource(On.class)
    void aFaultOutsideAnyOperationNamesNone(On on) throws Exception {
        HostControl.injectNext("Velkor.CADCAEPrep.BeamSectionRod", "r", Fault.NULL_WRITE, 0);
        assertThrows(NativeFaultException.class, () -> on.run(rod::r));
        assertEquals(2.0, on.call(rod::r));
        HostControl.injectNext("ORVJni", "ToText", Fault.NULL_WRITE, 0);
        NativeFaultException e = assertThrows(NativeFaultException.class,
                () -> on.run(() -> manager.addBeamSectionRod(unique("lost"), 1)));
        assertNull(e.operation());
        assertEquals(HOST_MODULE, e.module(), e.getMessage());
        assertTrue(e.getMessage().startsWith("native fault caught in a host call: SIGSEGV (invalid memory access), "
                + "signal 11, code 1, address (nil), at " + HOST_MODULE + "+0x"), e.getMessage());
    }

    /**
     * A call-back's own host calls run operations inside the one that called back: a fault in the
     * inner one names it, and the outer one goes on to its value.
     */
    @ParameterizedTest
    @EnumSource(On.class)
    void aFaultInsideACallBackNamesTheInnerOperation(On on) throws Exception {
        List<String> inner = new ArrayList<>();
        HostControl.callBackNext("Velkor.CADCAEPrep.BeamSectionBox", "w", () -> {
            HostControl.injectNext("Velkor.CADCAEPrep.BeamSectionRod", "r", Fault.ILLEGAL_INSTRUCTION, 0);
            try {
                rod.r();
            } catch (NativeFaultException e) {
                inner.add(e.operation());
            }
        });
        assertEquals(4.0, on.call(box::w));
        assertEquals(List.of("BeamSectionRod.r"), inner);
    }
}
