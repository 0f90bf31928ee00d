package velkor.cadcaeprep;

import velkor.RemotingProtocol;

public final class BeamSectionHexa_impl extends IBeamSection_impl implements BeamSectionHexa {
    public BeamSectionHexa_impl(RemotingProtocol protocol, int tag) {
        super(protocol, tag);
    }

    @Override
    public native double h();

    @Override
    public native double w();

    @Override
    public native double ws();

    @Override
    public native void edit(double ws, double w, double h);
}
