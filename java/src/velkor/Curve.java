package velkor;

/**
 * A curve of the host model, on which an idealized beam can be made: see {@link
 * velkor.cadcaeprep.IdealizedBeamManager#addIdealizedBeam(Curve)}.
 */
public final class Curve extends HostObject {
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

    /**
     * The host's name of the curve. Blocks, as every host call off the host main thread does, until
     * the host main thread has answered.
     *
     * @return the name given when the curve was made
     * @throws VelkException {@link VelkException#UNKNOWN_HANDLE} when the host has no such curve
     */
    public String name() {
        return protocol.name(this);
    }

    /**
     * The kind and the name, or the tag when the name cannot be read.
     *
     * @return for example {@code Curve Column A}
     */
    @Override
    public String toString() {
        try {
            return "Curve " + name();
        } catch (VelkException e) {
            return super.toString();
        }
    }
}
