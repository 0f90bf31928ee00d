package velkor;

/** A closed planar outline of the host model, the shape of a sketch section. */
public final class Sketch extends HostObject {
    public Sketch(RemotingProtocol protocol, int tag) {
        super(protocol, tag);
    }

    public String name() {
        return protocol.name(this);
    }

    @Override
    public String toString() {
        try {
            return "Sketch " + name();
        } catch (VelkException e) {
            return super.toString();
        }
    }
}
