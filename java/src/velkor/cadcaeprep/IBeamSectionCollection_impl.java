package velkor.cadcaeprep;

import java.util.Iterator;
import velkor.HostObject;
import velkor.RemotingProtocol;

public final class IBeamSectionCollection_impl extends HostObject implements IBeamSectionCollection {
    public IBeamSectionCollection_impl(RemotingProtocol protocol, int tag) {
        super(protocol, tag);
    }

    /**
     * One step of a walk: advances the cursor (a {@link velkor.IteratorState}) and returns it, or
     * null past the end.
     */
    public native Object _find_next(Object cursor);

    @Override
    public Iterator<IBeamSection> iterator() {
        return new CursorIterator<>(this::_find_next, IBeamSection.class);
    }
}
