package velkor.cadcaeprep;

import java.util.Iterator;
import java.util.NoSuchElementException;
import java.util.function.UnaryOperator;
import velkor.IteratorState;

/** Walks a host collection one step per call of its _find_next, the cursor kept in the state. */
final class CursorIterator<T> implements Iterator<T> {
    private final UnaryOperator<Object> findNext;
    private final Class<T> type;
    private final IteratorState state = new IteratorState();
    private boolean stepped;
    private boolean more;

    CursorIterator(UnaryOperator<Object> findNext, Class<T> type) {
        this.findNext = findNext;
        this.type = type;
    }

    @Override
    public boolean hasNext() {
        if (!stepped) {
            more = findNext.apply(state) != null;
            stepped = true;
        }
        return more;
    }

    @Override
    public T next() {
        if (!hasNext()) throw new NoSuchElementException();
        stepped = false;
        return type.cast(state.current);
    }
}
