package velkor.cadcaeprep;

import velkor.Point2d;
import velkor.Sketch;

/** A section whose shape is the outline of a sketch. */
public interface BeamSectionSketch extends IBeamSection {
    Sketch sketch();

    /** Gives the section another sketch. */
    void edit(Sketch sketch);

    /** The centre of the bounding box of the sketch's outline. */
    Point2d originBoundingBoxCenterOffset();
}
