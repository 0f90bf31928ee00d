package velkor.cadcaeprep;

import velkor.RemotingProtocol;

/**
 * Not API: the host's Java class for {@link BeamSectionTube}.
 * Its methods are implemented by the native library; programs use the interface and get objects
 * from the host, never make them.
 *
 * @hidden
 */
public final class BeamSectionTube_impl extends IBeamSection_impl implements BeamSectionTube {
    /**
     * For the remoting protocol.
     *
     * @param protocol the protocol of the host that made the object
     * @param tag the host's tag of the object
     */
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
