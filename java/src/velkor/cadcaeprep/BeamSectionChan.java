package velkor.cadcaeprep;

/** A channel section: width w, height h, web thickness tw, flange thickness tf. */
public interface BeamSectionChan extends IBeamSection {
    double h();

    double tf();

    double tw();

    double w();

    /** Sets all dimensions at once; the host refuses any that is not a positive finite number. */
    void edit(double w, double h, double tw, double tf);
}
