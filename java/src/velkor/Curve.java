package velkor;

/** A curve of the host model, on which an idealized beam can be made. */
public final class Curve extends HostObject {
    public Curve(RemotingProtocol protocol, int tag) {
        super(protocol, tag);
    }

    public String name() {
        return protocol.name(this);
    }

    @Override
    public String toString() {
        try {
            return "Curve " + name();
        } catch (VelkException e) {
            return super.toString();
        }
    }
}
