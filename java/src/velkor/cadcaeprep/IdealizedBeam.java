package velkor.cadcaeprep;

import velkor.Curve;
import velkor.Material;
import velkor.Point2d;
import velkor.Vector3d;

/**
 * A beam of the analysis model along a curve, with its section, material and placement. Made by
 * {@link IdealizedBeamManager#addIdealizedBeam}.
 *
 * <p>The beam's local frame: x runs along the curve from its start to its end; the section lies in
 * the plane of y and z, which the orientation vector turns about x ({@link
 * #setOrientationByVector}). Offsets place the section in that plane, x-offsets along x. Section
 * offsets are in the unit of the section dimensions, x-offsets in the unit of the model's
 * geometry; the host converts neither (the example uses millimetres and metres).
 *
 * <p>Every method is a host call, blocking off the host main thread (see the package
 * description). Every getter gives a new value record, and every setter copies the record it is
 * given.
 */
public interface IdealizedBeam {
    /** The orientation of a beam, read as one record by {@link #getOrientationByVector()}. */
    final class OrientationByVectorData {
        /** The orientation vector, in the model's global frame. */
        public Vector3d orientvect;
        /** The section axis whose direction the vector gives. */
        public OrientationByVector.OrientAxis orientaxis;
        /** Whether the section is mirrored about its z axis (its y axis reversed). */
        public boolean flipy;
        /** Whether the section is mirrored about its y axis (its z axis reversed). */
        public boolean flipz;

        /** An empty record; the host fills it. */
        public OrientationByVectorData() {}

        /**
         * The vector, the axis and the flips.
         *
         * @return for example {@code vector (0.0, 0.0, 1.0) axis Y flip z}
         */
        @Override
        public String toString() {
            return "vector " + orientvect + " axis " + orientaxis + (flipy ? " flip y" : "") + (flipz ? " flip z" : "");
        }
    }

    /**
     * The curve the beam runs along.
     *
     * @return the curve, the same Java object each time
     */
    Curve curve();

    /**
     * The beam's material.
     *
     * @return the material, or null while the beam has none
     */
    Material material();

    /**
     * Gives the beam a material, or removes it.
     *
     * @param material the material, or null to remove the beam's material
     * @throws velkor.VelkException {@link velkor.VelkException#WRONG_KIND} when material is not a
     *     material of the host
     */
    void setMaterial(Material material);

    /**
     * The beam's section.
     *
     * @return the section, of the class of its shape, or null while the beam has none
     */
    IBeamSection section();

    /**
     * Gives the beam a section, or removes it.
     *
     * @param section the section, or null to remove the beam's section
     * @throws velkor.VelkException {@link velkor.VelkException#WRONG_KIND} when section is not a
     *     section of the host
     */
    void setSection(IBeamSection section);

    /**
     * The prefix of the names of the mesh collectors made for the beam.
     *
     * @return the prefix, "" for a new beam
     */
    String meshCollectorPrefix();

    /**
     * Sets the prefix of the names of the mesh collectors made for the beam.
     *
     * @param prefix the prefix; may be empty, not null
     * @throws NullPointerException when prefix is null
     */
    void setMeshCollectorPrefix(String prefix);

    /**
     * The section offset at the beam's start.
     *
     * @return the offset: x along the section's y axis, y along its z axis, in the unit of the
     *     section dimensions
     */
    Point2d offsetStart();

    /**
     * Sets the section offset at the beam's start: where the section's reference point lies from
     * the curve, in the section's plane.
     *
     * @param offset x along the section's y axis, y along its z axis, in the unit of the section
     *     dimensions; finite
     * @throws NullPointerException when offset is null
     * @throws velkor.VelkException {@link velkor.VelkException#BAD_VALUE} when a coordinate is not
     *     finite
     */
    void setOffsetStart(Point2d offset);

    /**
     * The section offset at the beam's end.
     *
     * @return the offset: x along the section's y axis, y along its z axis, in the unit of the
     *     section dimensions
     */
    Point2d offsetEnd();

    /**
     * Sets the section offset at the beam's end, as {@link #setOffsetStart} does at its start.
     *
     * @param offset x along the section's y axis, y along its z axis, in the unit of the section
     *     dimensions; finite
     * @throws NullPointerException when offset is null
     * @throws velkor.VelkException {@link velkor.VelkException#BAD_VALUE} when a coordinate is not
     *     finite
     */
    void setOffsetEnd(Point2d offset);

    /**
     * The x-offset at the beam's start.
     *
     * @return the distance along the beam's x axis, in the unit of the model's geometry
     */
    double xoffsetStart();

    /**
     * Moves the beam's start along its x axis, away from the curve's start.
     *
     * @param offset the distance, in the unit of the model's geometry, positive towards the curve's
     *     end; finite
     * @throws velkor.VelkException {@link velkor.VelkException#BAD_VALUE} when offset is not finite
     */
    void setXOffsetStart(double offset);

    /**
     * The x-offset at the beam's end.
     *
     * @return the distance along the beam's x axis, in the unit of the model's geometry
     */
    double xoffsetEnd();

    /**
     * Moves the beam's end along its x axis, away from the curve's end.
     *
     * @param offset the distance, in the unit of the model's geometry, positive towards the curve's
     *     end; finite
     * @throws velkor.VelkException {@link velkor.VelkException#BAD_VALUE} when offset is not finite
     */
    void setXOffsetEnd(double offset);

    /**
     * The beam's orientation, as {@link #setOrientationByVector} set it.
     *
     * @return a new record: the vector, the axis and the flips
     */
    OrientationByVectorData getOrientationByVector();

    /**
     * Turns the section about the beam's x axis so that the given section axis points along the
     * vector (its part across x), and mirrors it as asked.
     *
     * @param vector the direction of the section axis, in the model's global frame; finite, not zero
     * @param axis the section axis the vector gives the direction of
     * @param flipy whether to reverse the section's y axis
     * @param flipz whether to reverse the section's z axis
     * @throws NullPointerException when vector or axis is null
     * @throws velkor.VelkException {@link velkor.VelkException#BAD_VALUE} when the vector is zero or
     *     not finite, or when it lies along the beam's curve, which leaves the section's axes undefined
     */
    void setOrientationByVector(Vector3d vector, OrientationByVector.OrientAxis axis, boolean flipy, boolean flipz);
}
