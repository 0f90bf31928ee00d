package velkor;

/**
 * A closed planar outline of the host model, the shape of a sketch section: see {@link
 * velkor.cadcaeprep.IdealizedBeamManager#addBeamSectionSketch(String, Sketch)}.
 */
public final class Sketch extends HostObject {
    /**
     * For the remoting protocol: programs get sketchs from the host.
     *
     * @param protocol the protocol of the host that made the sketch
     * @param tag the host's tag of the sketch
     * @hidden
     */
    public Sketch(RemotingProtocol protocol, int tag) {
        super(protocol, tag);
    }

    /**
     * The host's name of the sketch. Blocks, as every host call off the host main thread does, until
     * the host main thread has answered.
     *
     * @return the name given when the sketch was made
     * @throws VelkException {@link VelkException#UNKNOWN_HANDLE} when the host has no such sketch
     */
    public String name() {
        return protocol.name(this);
    }

    /**
     * The kind and the name, or the tag when the name cannot be read.
     *
     * @return for example {@code Sketch plate}
     */
    @Override
    public String toString() {
        try {
            return "Sketch " + name();
        } catch (VelkException e) {
            return super.toString();
        }
    }
}
