package velkor.cadcaeprep;

/**
 * All idealized beams of the model, in the order they were made. Each step of an iterator is one
 * host call; a beam made during a walk is met by it when it comes after the walk's position.
 */
public interface IdealizedBeamCollection extends Iterable<IdealizedBeam> {}
