package velkor;

/**
 * A Java object standing for one host object. Made only by the remoting protocol, which gives the
 * same Java object for the same host object as long as it is reachable.
 */
public abstract class HostObject {
    // Read by the host layer through JNI.
    final RemotingProtocol protocol;
    final int tag;

    protected HostObject(RemotingProtocol protocol, int tag) {
        this.protocol = protocol;
        this.tag = tag;
    }

    /** The host's tag of the object. */
    public final int tag() {
        return tag;
    }

    @Override
    public String toString() {
        return getClass().getSimpleName() + "#" + Integer.toUnsignedString(tag);
    }
}
