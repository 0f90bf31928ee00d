package velkor.cadcaeprep;

import velkor.RemotingProtocol;

public final class BeamSectionRod_impl extends IBeamSection_impl implements BeamSectionRod {
    public BeamSectionRod_impl(RemotingProtocol protocol, int tag) {
        super(protocol, tag);
    }

    @Override
    public native double r();

    @Override
    public native void edit(double r);
}
