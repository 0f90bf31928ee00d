package velkor.cadcaeprep;

/** An I section: height h, bottom and top flange widths wbf and wtf, web thickness tw, bottom and top flange thicknesses tbf and ttf. */
public interface BeamSectionI extends IBeamSection {
    double h();

    double tbf();

    double ttf();

    double tw();

    double wbf();

    double wtf();

    /** Sets all dimensions at once; the host refuses any that is not a positive finite number. */
    void edit(double h, double wbf, double wtf, double tw, double tbf, double ttf);
}
