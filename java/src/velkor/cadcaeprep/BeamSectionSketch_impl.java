package velkor.cadcaeprep;

import velkor.Point2d;
import velkor.RemotingProtocol;
import velkor.Sketch;

/**
 * Not API: the host's Java class for {@link BeamSectionSketch}.
 * Its methods are implemented by the native library; programs use the interface and get objects
 * from the host, never make them.
 *
 * @hidden
 */
public final class BeamSectionSketch_impl extends IBeamSection_impl implements BeamSectionSketch {
    /**
     * For the remoting protocol.
     *
     * @param protocol the protocol of the host that made the object
     * @param tag the host's tag of the object
     */
    public BeamSectionSketch_impl(RemotingProtocol protocol, int tag) {
        super(protocol, tag);
    }

    @Override
    public native void edit(Sketch sketch);

    @Override
    public native Point2d originBoundingBoxCenterOffset();

    @Override
    public native Sketch sketch();
}
