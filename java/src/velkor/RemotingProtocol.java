package velkor;

/**
 * The host's side of every Java object it makes for a host object. The host layer finds the Java
 * object for a host object through the protocol of an object it already holds, and a model object
 * asks it for its name; the host implements it, the classes here only carry it.
 */
public abstract class RemotingProtocol {
    protected RemotingProtocol() {}

    /**
     * The Java object for the host object of this kind and tag, the same one as long as it is
     * reachable. Called by the host layer, on any thread.
     */
    protected abstract HostObject peer(int kind, int tag);

    /** The host's name of a curve, material or sketch. */
    protected abstract String name(HostObject object);
}
