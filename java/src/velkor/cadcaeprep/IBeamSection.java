package velkor.cadcaeprep;

/**
 * What every beam section has, whatever its shape: a name, unique among the model's sections, and
 * a shape. Test the shape with {@code instanceof} (for example {@code section instanceof
 * BeamSectionI i}) or with {@link #type()}. Every method is a host call, blocking off the host main
 * thread (see the package description).
 */
public interface IBeamSection {
    /** The shapes of beam sections, in the host's order (the host gives a shape by ordinal). */
    enum Sectiontype {
        /** {@link BeamSectionBar}. */
        BAR,
        /** {@link BeamSectionBox}. */
        BOX,
        /** {@link BeamSectionChan}. */
        CHAN,
        /** {@link BeamSectionHexa}. */
        HEXA,
        /** {@link BeamSectionI}. */
        I,
        /** {@link BeamSectionL}. */
        L,
        /** {@link BeamSectionRod}. */
        ROD,
        /** {@link BeamSectionSketch}. */
        SKETCH,
        /** {@link BeamSectionT}. */
        T,
        /** {@link BeamSectionTube}. */
        TUBE,
    }

    /**
     * The section's name, as given when it was made.
     *
     * @return the name, never empty
     */
    String name();

    /**
     * The section's shape.
     *
     * @return the constant of the shape's interface
     */
    Sectiontype type();
}
