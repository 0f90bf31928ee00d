package velkor.cadcaeprep;

import velkor.Point2d;
import velkor.Sketch;

/**
 * A section whose shape is the closed outline of a sketch. Made by {@link
 * IdealizedBeamManager#addBeamSectionSketch}. Every method is a host call, blocking off the host
 * main thread (see the package description).
 */
public interface BeamSectionSketch extends IBeamSection {
    /**
     * The sketch whose outline is the section's shape.
     *
     * @return the sketch, the same Java object each time
     */
    Sketch sketch();

    /**
     * Gives the section another sketch.
     *
     * @param sketch the new shape; not null
     * @throws NullPointerException when sketch is null
     * @throws velkor.VelkException {@link velkor.VelkException#WRONG_KIND} when sketch is not a
     *     sketch of the host
     */
    void edit(Sketch sketch);

    /**
     * The centre of the bounding box of the sketch's outline, in the sketch's own coordinates and
     * unit: the point the section is placed by. A new record on every call.
     *
     * @return the centre, x and y as the sketch's points give them
     */
    Point2d originBoundingBoxCenterOffset();
}
