package velkor.cadcaeprep;

/**
 * All beam sections of the model, in the order they were made. Each step of an iterator is one
 * host call; a section made during a walk is met by it when it comes after the walk's position.
 */
public interface IBeamSectionCollection extends Iterable<IBeamSection> {}
