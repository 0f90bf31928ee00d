package velkor.cadcaeprep;

/** A hollow rectangular box section: width w, height h, top and bottom wall thickness ttb, side wall thickness tss. */
public interface BeamSectionBox extends IBeamSection {
    double h();

    double tss();

    double ttb();

    double w();

    /** Sets all dimensions at once; the host refuses any that is not a positive finite number. */
    void edit(double w, double h, double ttb, double tss);
}
