package velkor;

/**
 * A Java object standing for one host object. Made only by the remoting protocol, which gives the
 * same Java object for the same host object as long as it is reachable, so {@code ==} compares host
 * objects.
 */
public abstract class HostObject {
    // Read by the host layer through JNI.
    final RemotingProtocol protocol;
    final int tag;

    /**
     * For the remoting protocol: programs get host objects from the host, never make them.
     *
     * @param protocol the protocol of the host that made the object
     * @param tag the host's tag of the object
     * @throws IllegalStateException before a host has started: the object's methods could only
     *     fail, with a link error that would not say why
     * @hidden
     */
    protected HostObject(RemotingProtocol protocol, int tag) {
        if (!RemotingProtocol.hostStarted) {
            throw new IllegalStateException("the host is not started: call velkor.host.Host.start() first;"
                    + " host objects come from the host (Host.manager(), Host.newCurve(...)),"
                    + " not from their constructors");
        }
        this.protocol = protocol;
        this.tag = tag;
    }

    /**
     * The host's tag of the object, an unsigned 32-bit number.
     *
     * @return the tag; {@link Integer#toUnsignedString(int)} shows it as the host does
     */
    public final int tag() {
        return tag;
    }

    /**
     * The class and the tag.
     *
     * @return for example {@code Curve#12}
     */
    @Override
    public String toString() {
        return getClass().getSimpleName() + "#" + Integer.toUnsignedString(tag);
    }
}
