package velkor.cadcaeprep;

/** A solid round rod section of radius r. */
public interface BeamSectionRod extends IBeamSection {
    double r();

    /** Sets all dimensions at once; the host refuses any that is not a positive finite number. */
    void edit(double r);
}
