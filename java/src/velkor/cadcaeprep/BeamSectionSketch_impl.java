package velkor.cadcaeprep;

import velkor.Point2d;
import velkor.RemotingProtocol;
import velkor.Sketch;

public final class BeamSectionSketch_impl extends IBeamSection_impl implements BeamSectionSketch {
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
