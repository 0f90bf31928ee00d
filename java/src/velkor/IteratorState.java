package velkor;

/** The cursor of a walk over a host collection: the host advances it one item per step. */
public final class IteratorState {
    /** Position of the next item in the host's collection. */
    public int position;
    /** The item of the last step, null past the end. */
    public Object current;
}
