package velkor.host;

import java.lang.annotation.Native;
import java.lang.ref.ReferenceQueue;
import java.lang.ref.WeakReference;
import java.util.HashMap;
import java.util.Map;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.TimeoutException;
import java.util.function.Supplier;
import velkor.Curve;
import velkor.HostObject;
import velkor.Material;
import velkor.RemotingProtocol;
import velkor.Sketch;
import velkor.cadcaeprep.BeamSectionBar_impl;
import velkor.cadcaeprep.BeamSectionBox_impl;
import velkor.cadcaeprep.BeamSectionChan_impl;
import velkor.cadcaeprep.BeamSectionHexa_impl;
import velkor.cadcaeprep.BeamSectionI_impl;
import velkor.cadcaeprep.BeamSectionL_impl;
import velkor.cadcaeprep.BeamSectionRod_impl;
import velkor.cadcaeprep.BeamSectionSketch_impl;
import velkor.cadcaeprep.BeamSectionT_impl;
import velkor.cadcaeprep.BeamSectionTube_impl;
import velkor.cadcaeprep.IBeamSectionCollection_impl;
import velkor.cadcaeprep.IdealizedBeamCollection_impl;
import velkor.cadcaeprep.IdealizedBeamManager_impl;
import velkor.cadcaeprep.IdealizedBeam_impl;

/**
 * The host layer's remoting protocol: makes the Java object for a host object, one per host
 * object, by the host layer's kind codes. Objects are held weakly, so a host object whose Java
 * object was dropped gets a new one.
 */
final class HostRemotingProtocol extends RemotingProtocol {
    // Kind codes of the host layer, shared with its C++ through the header javac -h writes; a
    // section's is SECTION plus its Sectiontype ordinal.
    @Native static final int MANAGER = 1;
    @Native static final int SECTION_COLLECTION = 2;
    @Native static final int BEAM_COLLECTION = 3;
    @Native static final int CURVE = 4;
    @Native static final int MATERIAL = 5;
    @Native static final int SKETCH = 6;
    @Native static final int BEAM = 8;
    @Native static final int SECTION = 10;

    // Tags of the objects the host has from the start.
    @Native static final int MANAGER_TAG = 1;
    @Native static final int SECTION_COLLECTION_TAG = 2;
    @Native static final int BEAM_COLLECTION_TAG = 3;

    private static final class Peer extends WeakReference<HostObject> {
        final int tag;

        Peer(HostObject object, ReferenceQueue<HostObject> queue) {
            super(object, queue);
            tag = object.tag();
        }
    }

    // A toString off the host main thread waits this long for its host calls, which run on a
    // thread of their own: a debugger that has stopped every thread, or a main thread busy with a
    // long task, would otherwise hang the toString and the thread that asked for it.
    private static final long DESCRIBE_SECONDS = 2;
    private static final ThreadLocal<Boolean> describing = ThreadLocal.withInitial(() -> false);
    private static final ExecutorService describer = Executors.newCachedThreadPool(task -> {
        Thread thread = new Thread(() -> {
            describing.set(true);
            task.run();
        }, "velkor-host-describe");
        thread.setDaemon(true);
        return thread;
    });

    private final Map<Integer, Peer> peers = new HashMap<>();
    private final ReferenceQueue<HostObject> dropped = new ReferenceQueue<>();

    HostRemotingProtocol() {}

    @Override
    protected synchronized HostObject peer(int kind, int tag) {
        for (Object gone; (gone = dropped.poll()) != null; ) {
            Peer peer = (Peer) gone;
            peers.remove(peer.tag, peer);
        }
        Peer held = peers.get(tag);
        HostObject object = held == null ? null : held.get();
        if (object == null) {
            object = create(kind, tag);
            peers.put(tag, new Peer(object, dropped));
        }
        return object;
    }

    @Override
    protected String name(HostObject object) {
        return Host.nameOf(object);
    }

    @Override
    protected String describe(Supplier<String> text) {
        // On a describing thread already: the toString of a part of what it shows.
        if (describing.get() || Host.isMainThread()) return text.get();
        Future<String> described = describer.submit(text::get);
        try {
            return described.get(DESCRIBE_SECONDS, TimeUnit.SECONDS);
        } catch (ExecutionException e) {
            if (e.getCause() instanceof RuntimeException r) throw r;
            if (e.getCause() instanceof Error r) throw r;
            throw new IllegalStateException(e.getCause());
        } catch (TimeoutException e) {
            throw new IllegalStateException("the host main thread did not answer within " + DESCRIBE_SECONDS + " s");
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            throw new IllegalStateException("interrupted while waiting for the host main thread");
        }
    }

    private HostObject create(int kind, int tag) {
        switch (kind) {
            case MANAGER: return new IdealizedBeamManager_impl(this, tag);
            case SECTION_COLLECTION: return new IBeamSectionCollection_impl(this, tag);
            case BEAM_COLLECTION: return new IdealizedBeamCollection_impl(this, tag);
            case CURVE: return new Curve(this, tag);
            case MATERIAL: return new Material(this, tag);
            case SKETCH: return new Sketch(this, tag);
            case BEAM: return new IdealizedBeam_impl(this, tag);
            default: break;
        }
        switch (kind - SECTION) {
            case 0: return new BeamSectionBar_impl(this, tag);
            case 1: return new BeamSectionBox_impl(this, tag);
            case 2: return new BeamSectionChan_impl(this, tag);
            case 3: return new BeamSectionHexa_impl(this, tag);
            case 4: return new BeamSectionI_impl(this, tag);
            case 5: return new BeamSectionL_impl(this, tag);
            case 6: return new BeamSectionRod_impl(this, tag);
            case 7: return new BeamSectionSketch_impl(this, tag);
            case 8: return new BeamSectionT_impl(this, tag);
            case 9: return new BeamSectionTube_impl(this, tag);
            default: throw new IllegalArgumentException("no Java class for host kind " + kind);
        }
    }
}
