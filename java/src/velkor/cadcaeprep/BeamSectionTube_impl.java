package velkor.cadcaeprep;

import velkor.RemotingProtocol;

public final class BeamSectionTube_impl extends IBeamSection_impl implements BeamSectionTube {
    public BeamSectionTube_impl(RemotingProtocol protocol, int tag) {
        super(protocol, tag);
    }

    @Override
    public native double ri();

    @Override
    public native double ro();

    @Override
    public native void edit(double ro, double ri);
}
