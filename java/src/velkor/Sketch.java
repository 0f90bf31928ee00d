package velkor;

/**
 * A closed planar outline of the host model, the shape of a sketch section: see {@link
 * velkor.cadcaeprep.IdealizedBeamManager#addBeamSectionSketch(String, Sketch)}.
 */
public final class Sketch extends NamedHostObject {
    /**
     * For the remoting protocol: programs get sketches from the host.
     *
     * @param protocol the protocol of the host that made the sketch
     * @param tag the host's tag of the sketch
     * @hidden
     */
    public Sketch(RemotingProtocol protocol, int tag) {
        super(protocol, tag);
    }
}
