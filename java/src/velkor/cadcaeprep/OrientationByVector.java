package velkor.cadcaeprep;

/** An idealized beam's orientation given by a vector. */
public interface OrientationByVector {
    /** The beam section axis that the orientation vector gives; the host takes it by ordinal. */
    enum OrientAxis {
        Y,
        Z,
    }
}
