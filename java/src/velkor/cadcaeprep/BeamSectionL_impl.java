package velkor.cadcaeprep;

import velkor.RemotingProtocol;

/**
 * Not API: the host's Java class for {@link BeamSectionL}.
 * Its methods are implemented by the native library; programs use the interface and get objects
 * from the host, never make them.
 *
 * @hidden
 */
public final class BeamSectionL_impl extends IBeamSection_impl implements BeamSectionL {
    /**
     * For the remoting protocol.
     *
     * @param protocol the protocol of the host that made the object
     * @param tag the host's tag of the object
     */
    public BeamSectionL_impl(RemotingProtocol protocol, int tag) {
        super(protocol, tag);
    }

    @Override
    public native double lh();

    @Override
    public native double lv();

    @Override
    public native double th();

    @Override
    public native double tv();

    @Override
    public native void edit(double lv, double lh, double th, double tv);
}
