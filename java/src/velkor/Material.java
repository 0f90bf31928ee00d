package velkor;

/** A material of the host model. */
public final class Material extends HostObject {
    public Material(RemotingProtocol protocol, int tag) {
        super(protocol, tag);
    }

    public String name() {
        return Host.nameOf(this);
    }

    @Override
    public String toString() {
        return "Material " + name();
    }
}
