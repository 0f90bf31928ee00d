package velkor.cadcaeprep;

/** A round tube section: outer radius ro and inner radius ri, ri below ro. */
public interface BeamSectionTube extends IBeamSection {
    double ri();

    double ro();

    /** Sets all dimensions at once; the host refuses any that is not a positive finite number. */
    void edit(double ro, double ri);
}
