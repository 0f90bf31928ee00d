package velkor.cadcaeprep;

import velkor.RemotingProtocol;

public final class BeamSectionI_impl extends IBeamSection_impl implements BeamSectionI {
    public BeamSectionI_impl(RemotingProtocol protocol, int tag) {
        super(protocol, tag);
    }

    @Override
    public native double h();

    @Override
    public native double tbf();

    @Override
    public native double ttf();

    @Override
    public native double tw();

    @Override
    public native double wbf();

    @Override
    public native double wtf();

    @Override
    public native void edit(double h, double wbf, double wtf, double tw, double tbf, double ttf);
}
