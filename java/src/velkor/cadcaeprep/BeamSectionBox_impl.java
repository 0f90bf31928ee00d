package velkor.cadcaeprep;

import velkor.RemotingProtocol;

/**
 * Not API: the host's Java class for {@link BeamSectionBox}.
 * Its methods are implemented by the native library; programs use the interface and get objects
 * from the host, never make them.
 *
 * @hidden
 */
public final class BeamSectionBox_impl extends IBeamSection_impl implements BeamSectionBox {
    /**
     * For the remoting protocol.
     *
     * @param protocol the protocol of the host that made the object
     * @param tag the host's tag of the object
     */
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
