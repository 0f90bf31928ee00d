package velkor.cadcaeprep;

/** A T section: width w, height h, flange thickness tf, web thickness tw. */
public interface BeamSectionT extends IBeamSection {
    double h();

    double tf();

    double tw();

    double w();

    /** Sets all dimensions at once; the host refuses any that is not a positive finite number. */
    void edit(double w, double h, double tf, double tw);
}
