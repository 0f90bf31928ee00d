package velkor.cadcaeprep;

import velkor.RemotingProtocol;

public final class BeamSectionL_impl extends IBeamSection_impl implements BeamSectionL {
    public BeamSectionL_impl(RemotingProtocol protocol, int tag) {
        super(protocol, tag);
    }

    @Override
    public native double lh();

    @Override
    public native double lv();

    @Override
    public native double th();

    @Override
    public native double tv();

    @Override
    public native void edit(double lv, double lh, double th, double tv);
}
