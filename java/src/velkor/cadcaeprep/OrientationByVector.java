package velkor.cadcaeprep;

/**
 * An idealized beam's orientation given by a vector: see {@link
 * IdealizedBeam#setOrientationByVector}.
 */
public interface OrientationByVector {
    /**
     * The axis of the section that the orientation vector gives the direction of, in the host's
     * order (the host takes it by ordinal).
     */
    enum OrientAxis {
        /** The vector gives the direction of the section's y axis. */
        Y,
        /** The vector gives the direction of the section's z axis. */
        Z,
    }
}
