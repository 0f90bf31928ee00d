package velkor.tests;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.lang.reflect.Field;
import java.util.ArrayList;
import java.util.List;
import java.util.Spliterator;
import java.util.concurrent.CountDownLatch;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.EnumSource;
import velkor.Curve;
import velkor.HostObject;
import velkor.Material;
import velkor.RemotingProtocol;
import velkor.Vector3d;
import velkor.cadcaeprep.BeamSectionRod;
import velkor.cadcaeprep.BeamSectionRod_impl;
import velkor.cadcaeprep.IBeamSection;
import velkor.cadcaeprep.IdealizedBeam;
import velkor.cadcaeprep.IdealizedBeam_impl;
import velkor.host.Host;
import velkor.host.HostControl;
import velkor.host.HostControl.Fault;

/** What Java users expect of any object and collection: a readable toString that never throws, and streams. */
class JavaHabitsTest extends HostTest {
    private static final String BEAM = "Velkor.CADCAEPrep.IdealizedBeam";

    @ParameterizedTest
    @EnumSource(On.class)
    void beamsTheManagerAndTheCollectionsPrintWhatTheyAre(On on) throws Exception {
        String c = unique("printed curve"), s = unique("printed I"), m = unique("printed S355");
        IdealizedBeam beam = manager.addIdealizedBeam(Host.newCurve(c, new Vector3d(0, 0, 0), new Vector3d(6, 0, 0)));
        assertEquals("beam on Curve " + c + ", no section, no material", on.call(beam::toString));
        beam.setSection(manager.addBeamSectionI(s, 300, 150, 150, 7.1, 10.7, 10.7));
        beam.setMaterial(Host.newMaterial(m));
        assertEquals("beam on Curve " + c + ", I section " + s + ", Material " + m, on.call(beam::toString));
        assertEquals("idealized beam manager", on.call(manager::toString));

        // The first five as the walk meets them, then "..." for the rest.
        for (int i = 0; i < 6; i++) manager.addBeamSectionRod(unique("printed rod"), 1);
        assertEquals(firstFive("beam sections", sections()), on.call(() -> Host.sections().toString()));
        assertEquals(firstFive("idealized beams", beams()), on.call(() -> Host.beams().toString()));
    }

    private static String firstFive(String word, List<?> all) {
        String shown = all.stream().limit(5).map(Object::toString).collect(Collectors.joining(", "));
        return word + " [" + shown + (all.size() > 5 ? ", ...]" : "]");
    }

    @ParameterizedTest
    @EnumSource(On.class)
    void aToStringTheHostCannotAnswerSaysWhyInsteadOfThrowing(On on) throws Exception {
        // A tag the host never gave: every host call for it is refused.
        Field field = HostObject.class.getDeclaredField("protocol");
        field.setAccessible(true);
        RemotingProtocol protocol = (RemotingProtocol) field.get(manager);
        int unknown = 0xFFFFFFF0;
        for (HostObject ghost : List.of(new IdealizedBeam_impl(protocol, unknown), new BeamSectionRod_impl(protocol, unknown),
                new Curve(protocol, unknown), new Material(protocol, unknown))) {
            String kind = ghost.getClass().getSimpleName().replace("_impl", "");
            assertEquals(kind + "#4294967280 (no host object has tag 4294967280)", on.call(ghost::toString));
        }

        // A fault inside one of a beam's host calls.
        IdealizedBeam beam = manager.addIdealizedBeam(
                Host.newCurve(unique("faulted curve"), new Vector3d(0, 0, 0), new Vector3d(1, 0, 0)));
        HostControl.injectNext(BEAM, "section", Fault.NULL_WRITE, 0);
        String shown = on.call(beam::toString);
        assertTrue(shown.matches("IdealizedBeam#\\d+ \\(native fault caught in IdealizedBeam.section: SIGSEGV.*\\)"), shown);
    }

    @Test
    void aToStringDoesNotWaitLongForABusyHostMainThread() throws Exception {
        IdealizedBeam beam = manager.addIdealizedBeam(
                Host.newCurve(unique("busy curve"), new Vector3d(0, 0, 0), new Vector3d(1, 0, 0)));
        CountDownLatch busy = new CountDownLatch(1);
        CountDownLatch release = new CountDownLatch(1);
        // As a debugger that stops every thread, or a long task of the host main thread.
        Thread task = new Thread(() -> Host.onMainThread(() -> {
            busy.countDown();
            try {
                release.await();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }));
        task.start();
        busy.await();
        try {
            assertEquals("IdealizedBeam#" + Integer.toUnsignedString(((HostObject) beam).tag())
                    + " (the host main thread did not answer within 2 s)", On.WORKER_THREAD.call(beam::toString));
        } finally {
            release.countDown();
            task.join();
        }
        assertTrue(On.WORKER_THREAD.call(beam::toString).startsWith("beam on Curve busy curve"));
    }

    @ParameterizedTest
    @EnumSource(On.class)
    void collectionsStreamLazilyInCreationOrder(On on) throws Exception {
        List<BeamSectionRod> made = new ArrayList<>();
        for (int i = 0; i < 3; i++) made.add(manager.addBeamSectionRod(unique("streamed"), i + 1));
        Stream<IBeamSection> stream = Host.sections().stream();
        // The walk starts with the terminal operation, so it meets a section made after stream().
        made.add(manager.addBeamSectionRod(unique("streamed late"), 9));
        assertEquals(sections(), on.call(() -> stream.collect(Collectors.toList())));
        assertEquals(made, on.call(() -> Host.sections().stream().filter(made::contains).collect(Collectors.toList())));
        assertEquals(beams(), on.call(() -> Host.beams().stream().collect(Collectors.toList())));

        // A short-circuiting stream walks no further than it needs.
        IBeamSection first = sections().get(0);
        long steps = HostControl.hostOperations();
        assertEquals(first, on.call(() -> Host.sections().stream().findFirst().orElseThrow()));
        assertEquals(1, HostControl.hostOperations() - steps, "host calls of findFirst");
        assertTrue(Host.beams().spliterator().hasCharacteristics(Spliterator.ORDERED | Spliterator.NONNULL));
    }
}
