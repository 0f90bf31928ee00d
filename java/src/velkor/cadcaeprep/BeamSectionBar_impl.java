package velkor.cadcaeprep;

import velkor.RemotingProtocol;

public final class BeamSectionBar_impl extends IBeamSection_impl implements BeamSectionBar {
    public BeamSectionBar_impl(RemotingProtocol protocol, int tag) {
        super(protocol, tag);
    }

    @Override
    public native double h();

    @Override
    public native double w();

    @Override
    public native void edit(double w, double h);
}
