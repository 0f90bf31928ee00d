package velkor.cadcaeprep;

/** What every beam section has, whatever its shape. */
public interface IBeamSection {
    /** The shapes of beam sections; the host gives a section's shape by ordinal. */
    enum Sectiontype {
        BAR,
        BOX,
        CHAN,
        HEXA,
        I,
        L,
        ROD,
        SKETCH,
        T,
        TUBE,
    }

    String name();

    Sectiontype type();
}
