package velkor.cadcaeprep;

import java.util.Spliterator;
import java.util.Spliterators;
import java.util.stream.Stream;
import java.util.stream.StreamSupport;

/**
 * All beam sections of the model, in the order they were made. Each step of an iterator is one
 * host call; a section made during a walk is met by it when it comes after the walk's position.
 */
public interface IBeamSectionCollection extends Iterable<IBeamSection> {
    /**
     * The sections as a sequential stream, walked as an iterator walks them: lazily, one host call
     * per step, from the first when the stream's terminal operation begins.
     *
     * @return a stream of the sections, in the order they were made
     */
    default Stream<IBeamSection> stream() {
        return StreamSupport.stream(this::spliterator, Spliterator.ORDERED | Spliterator.NONNULL, false);
    }

    /**
     * A spliterator over a new walk: ordered, no element null, the size unknown until the walk
     * ends.
     *
     * @return a spliterator over {@link #iterator()}
     */
    @Override
    default Spliterator<IBeamSection> spliterator() {
        return Spliterators.spliteratorUnknownSize(iterator(), Spliterator.ORDERED | Spliterator.NONNULL);
    }
}
