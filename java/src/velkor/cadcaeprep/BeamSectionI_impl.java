package velkor.cadcaeprep;

import velkor.RemotingProtocol;

/**
 * Not API: the host's Java class for {@link BeamSectionI}.
 * Its methods are implemented by the native library; programs use the interface and get objects
 * from the host, never make them.
 *
 * @hidden
 */
public final class BeamSectionI_impl extends IBeamSection_impl implements BeamSectionI {
    /**
     * For the remoting protocol.
     *
     * @param protocol the protocol of the host that made the object
     * @param tag the host's tag of the object
     */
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
