package velkor.cadcaeprep;

import velkor.HostObject;
import velkor.RemotingProtocol;

/**
 * Not API: the base of the section classes; the host makes the class of each section's
 * shape.
 * Its methods are implemented by the native library; programs use the interface and get objects
 * from the host, never make them.
 *
 * @hidden
 */
public class IBeamSection_impl extends HostObject implements IBeamSection {
    /**
     * For the remoting protocol.
     *
     * @param protocol the protocol of the host that made the object
     * @param tag the host's tag of the object
     */
    public IBeamSection_impl(RemotingProtocol protocol, int tag) {
        super(protocol, tag);
    }

    @Override
    public native String name();

    @Override
    public native Sectiontype type();

    /**
     * The shape and the name, or the kind, the tag and why when they cannot be read.
     *
     * @return for example {@code I section IPE 300}
     */
    @Override
    public String toString() {
        return Described.as(this, () -> type() + " section " + name());
    }
}
