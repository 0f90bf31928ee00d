package velkor;

/**
 * Not API: the cursor of a walk over a host collection, which the host advances one item per
 * step. Programs walk the collections as {@link Iterable}s.
 *
 * @hidden
 */
public final class IteratorState {
    /** Position of the next item in the host's collection. */
    public int position;
    /** The item of the last step, null past the end. */
    public Object current;

    /** A cursor before the first item. */
    public IteratorState() {}
}
