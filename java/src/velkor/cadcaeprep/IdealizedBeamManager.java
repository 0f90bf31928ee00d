package velkor.cadcaeprep;

import velkor.Curve;
import velkor.Sketch;

/**
 * Creates beam sections and idealized beams and finds them. Section names are unique and must not
 * be empty; every dimension must be a positive finite number.
 */
public interface IdealizedBeamManager {
    BeamSectionBar addBeamSectionBar(String name, double w, double h);

    BeamSectionBox addBeamSectionBox(String name, double w, double h, double ttb, double tss);

    BeamSectionChan addBeamSectionChan(String name, double w, double h, double tw, double tf);

    BeamSectionHexa addBeamSectionHexa(String name, double ws, double w, double h);

    BeamSectionI addBeamSectionI(String name, double h, double wbf, double wtf, double tw, double tbf, double ttf);

    BeamSectionL addBeamSectionL(String name, double lv, double lh, double th, double tv);

    BeamSectionRod addBeamSectionRod(String name, double r);

    BeamSectionSketch addBeamSectionSketch(String name, Sketch sketch);

    BeamSectionT addBeamSectionT(String name, double w, double h, double tf, double tw);

    BeamSectionTube addBeamSectionTube(String name, double ro, double ri);

    /** Null when no section has the name. */
    IBeamSection getSection(String name);

    /** One beam per curve. */
    IdealizedBeam addIdealizedBeam(Curve curve);

    /** Null when the curve has no beam. */
    IdealizedBeam getIdealizedBeam(Curve curve);
}
