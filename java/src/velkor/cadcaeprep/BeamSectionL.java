package velkor.cadcaeprep;

/** An L section: vertical and horizontal leg lengths lv and lh, horizontal and vertical leg thicknesses th and tv. */
public interface BeamSectionL extends IBeamSection {
    double lh();

    double lv();

    double th();

    double tv();

    /** Sets all dimensions at once; the host refuses any that is not a positive finite number. */
    void edit(double lv, double lh, double th, double tv);
}
