package velkor;

/**
 * A host model object that the host knows by name: a curve, a material or a sketch. Not public, so
 * that the API stays the three final classes; their pages show these methods as their own.
 */
abstract class NamedHostObject extends HostObject {
    NamedHostObject(RemotingProtocol protocol, int tag) {
        super(protocol, tag);
    }

    /**
     * The host's name of the curve, material or sketch. Blocks, as every host call off the host
     * main thread does, until the host main thread has answered.
     *
     * @return the name given when the object was made
     * @throws VelkException {@link VelkException#UNKNOWN_HANDLE} when the host has no such object
     */
    public String name() {
        return protocol.name(this);
    }

    /**
     * The kind and the name, or the tag and why when the name cannot be read (the host has
     * stopped, say): a toString in a debugger or a log line must not throw.
     *
     * @return for example {@code Curve Column A}, {@code Material S355} or {@code Sketch plate}
     */
    @Override
    public String toString() {
        try {
            // The three kinds are final, so the simple name is the kind's word.
            return RemotingProtocol.describe(this, () -> getClass().getSimpleName() + " " + name());
        } catch (RuntimeException e) {
            return super.toString() + " (" + e.getMessage() + ")";
        }
    }
}
