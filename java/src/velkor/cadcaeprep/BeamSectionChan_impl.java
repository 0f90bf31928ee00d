package velkor.cadcaeprep;

import velkor.RemotingProtocol;

public final class BeamSectionChan_impl extends IBeamSection_impl implements BeamSectionChan {
    public BeamSectionChan_impl(RemotingProtocol protocol, int tag) {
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
    public native void edit(double w, double h, double tw, double tf);
}
