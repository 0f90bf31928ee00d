package velkor.cadcaeprep;

import java.util.Iterator;
import velkor.HostObject;
import velkor.RemotingProtocol;

/**
 * Not API: the host's Java class for {@link IBeamSectionCollection}.
 * Its methods are implemented by the native library; programs use the interface and get objects
 * from the host, never make them.
 *
 * @hidden
 */
public final class IBeamSectionCollection_impl extends HostObject implements IBeamSectionCollection {
    /**
     * For the remoting protocol.
     *
     * @param protocol the protocol of the host that made the object
     * @param tag the host's tag of the object
     */
    public IBeamSectionCollection_impl(RemotingProtocol protocol, int tag) {
        super(protocol, tag);
    }

    /**
     * One step of a walk: advances the cursor (a {@link velkor.IteratorState}) and returns it,
     * or null past the end.
     *
     * @param cursor the walk's {@link velkor.IteratorState}
     * @return the cursor, or null past the end
     */
    public native Object _find_next(Object cursor);

    @Override
    public Iterator<IBeamSection> iterator() {
        return new CursorIterator<>(this::_find_next, IBeamSection.class);
    }

    /**
     * The first few elements, as a walk meets them, or the kind, the tag and why when they cannot
     * be read.
     *
     * @return for example {@code beam sections [ROD section R10, I section IPE 300]}
     */
    @Override
    public String toString() {
        return Described.as(this, () -> Described.first(this, "beam sections"));
    }
}
