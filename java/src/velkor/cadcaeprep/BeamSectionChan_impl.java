package velkor.cadcaeprep;

import velkor.RemotingProtocol;

/**
 * Not API: the host's Java class for {@link BeamSectionChan}.
 * Its methods are implemented by the native library; programs use the interface and get objects
 * from the host, never make them.
 *
 * @hidden
 */
public final class BeamSectionChan_impl extends IBeamSection_impl implements BeamSectionChan {
    /**
     * For the remoting protocol.
     *
     * @param protocol the protocol of the host that made the object
     * @param tag the host's tag of the object
     */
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
