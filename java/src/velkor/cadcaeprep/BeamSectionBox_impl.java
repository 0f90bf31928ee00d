package velkor.cadcaeprep;

import velkor.RemotingProtocol;

public final class BeamSectionBox_impl extends IBeamSection_impl implements BeamSectionBox {
    public BeamSectionBox_impl(RemotingProtocol protocol, int tag) {
        super(protocol, tag);
    }

    @Override
    public native double h();

    @Override
    public native double tss();

    @Override
    public native double ttb();

    @Override
    public native double w();

    @Override
    public native void edit(double w, double h, double ttb, double tss);
}
