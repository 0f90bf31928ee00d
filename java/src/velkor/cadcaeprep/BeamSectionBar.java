package velkor.cadcaeprep;

/** A solid rectangular bar section: width w and height h. */
public interface BeamSectionBar extends IBeamSection {
    double h();

    double w();

    /** Sets all dimensions at once; the host refuses any that is not a positive finite number. */
    void edit(double w, double h);
}
