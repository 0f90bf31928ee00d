package velkor;

/**
 * A material of the host model, given to an idealized beam with {@link
 * velkor.cadcaeprep.IdealizedBeam#setMaterial(Material)}.
 */
public final class Material extends HostObject {
    /**
     * For the remoting protocol: programs get materials from the host.
     *
     * @param protocol the protocol of the host that made the material
     * @param tag the host's tag of the material
     * @hidden
     */
    public Material(RemotingProtocol protocol, int tag) {
        super(protocol, tag);
    }

    /**
     * The host's name of the material. Blocks, as every host call off the host main thread does, until
     * the host main thread has answered.
     *
     * @return the name given when the material was made
     * @throws VelkException {@link VelkException#UNKNOWN_HANDLE} when the host has no such material
     */
    public String name() {
        return protocol.name(this);
    }

    /**
     * The kind and the name, or the tag when the name cannot be read.
     *
     * @return for example {@code Material S355}
     */
    @Override
    public String toString() {
        try {
            return "Material " + name();
        } catch (VelkException e) {
            return super.toString();
        }
    }
}
