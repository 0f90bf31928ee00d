package velkor;

/**
 * A curve of the host model, on which an idealized beam can be made: see {@link
 * velkor.cadcaeprep.IdealizedBeamManager#addIdealizedBeam(Curve)}.
 */
public final class Curve extends NamedHostObject {
    /**
     * For the remoting protocol: programs get curves from the host.
     *
     * @param protocol the protocol of the host that made the curve
     * @param tag the host's tag of the curve
     * @hidden
     */
    public Curve(RemotingProtocol protocol, int tag) {
        super(protocol, tag);
    }
}
