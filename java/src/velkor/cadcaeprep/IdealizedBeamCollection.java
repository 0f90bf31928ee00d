package velkor.cadcaeprep;

import java.util.Spliterator;
import java.util.Spliterators;
import java.util.stream.Stream;
import java.util.stream.StreamSupport;

/**
 * All idealized beams of the model, in the order they were made. Each step of an iterator is one
 * host call; a beam made during a walk is met by it when it comes after the walk's position.
 */
public interface IdealizedBeamCollection extends Iterable<IdealizedBeam> {
    /**
     * The beams as a sequential stream, walked as an iterator walks them: lazily, one host call
     * per step, from the first when the stream's terminal operation begins.
     *
     * @return a stream of the beams, in the order they were made
     */
    default Stream<IdealizedBeam> stream() {
        return StreamSupport.stream(this::spliterator, Spliterator.ORDERED | Spliterator.NONNULL, false);
    }

    /**
     * A spliterator over a new walk: ordered, no element null, the size unknown until the walk
     * ends.
     *
     * @return a spliterator over {@link #iterator()}
     */
    @Override
    default Spliterator<IdealizedBeam> spliterator() {
        return Spliterators.spliteratorUnknownSize(iterator(), Spliterator.ORDERED | Spliterator.NONNULL);
    }
}
