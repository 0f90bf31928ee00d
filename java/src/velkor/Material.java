package velkor;

/** A material of the host model. */
public final class Material extends HostObject {
    public Material(RemotingProtocol protocol, int tag) {
        super(protocol, tag);
    }

    public String name() {
        return protocol.name(this);
    }

    @Override
    public String toString() {
        try {
            return "Material " + name();
        } catch (VelkException e) {
            return super.toString();
        }
    }
}
