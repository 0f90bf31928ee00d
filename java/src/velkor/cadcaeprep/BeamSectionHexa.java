package velkor.cadcaeprep;

/** A hexagon section: side width ws, width w and height h. */
public interface BeamSectionHexa extends IBeamSection {
    double h();

    double w();

    double ws();

    /** Sets all dimensions at once; the host refuses any that is not a positive finite number. */
    void edit(double ws, double w, double h);
}
