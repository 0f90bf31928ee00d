package velkor.cadcaeprep;

/** All idealized beams of the model, in the order they were made. */
public interface IdealizedBeamCollection extends Iterable<IdealizedBeam> {}
