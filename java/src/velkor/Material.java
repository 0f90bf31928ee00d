package velkor;

/**
 * A material of the host model, given to an idealized beam with {@link
 * velkor.cadcaeprep.IdealizedBeam#setMaterial(Material)}.
 */
public final class Material extends NamedHostObject {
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
}
