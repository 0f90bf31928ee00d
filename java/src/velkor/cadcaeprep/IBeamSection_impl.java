package velkor.cadcaeprep;

import velkor.HostObject;
import velkor.RemotingProtocol;

/** The base of every section class; the host makes the class of the section's shape. */
public class IBeamSection_impl extends HostObject implements IBeamSection {
    public IBeamSection_impl(RemotingProtocol protocol, int tag) {
        super(protocol, tag);
    }

    @Override
    public native String name();

    @Override
    public native Sectiontype type();

    @Override
    public String toString() {
        try {
            return type() + " section " + name();
        } catch (RuntimeException e) {
            return super.toString();
        }
    }
}
