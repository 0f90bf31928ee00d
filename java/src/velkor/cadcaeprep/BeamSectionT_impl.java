package velkor.cadcaeprep;

import velkor.RemotingProtocol;

public final class BeamSectionT_impl extends IBeamSection_impl implements BeamSectionT {
    public BeamSectionT_impl(RemotingProtocol protocol, int tag) {
        super(protocol, tag);
    }

    @Override
    public native double h();

    @Override
    public native double tf();

    @Override
    public native double tw();

    @Override
    public native double w();

    @Override
    public native void edit(double w, double h, double tf, double tw);
}
