package velkor.cadcaeprep;

/** All beam sections of the model, in the order they were made. */
public interface IBeamSectionCollection extends Iterable<IBeamSection> {}
