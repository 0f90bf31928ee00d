package velkor;

/**
 * A 3-D value record: a point or a direction in the model's global frame (a curve's end points,
 * a beam's orientation vector), in the unit of the model's geometry. The host reads and writes the
 * fields by name and makes a new record for every result, so a record handed to the host may be
 * changed or kept afterwards without effect on the model.
 */
public final class Vector3d {
    /** The global x coordinate. */
    public double x;
    /** The global y coordinate. */
    public double y;
    /** The global z coordinate. */
    public double z;

    /** The vector (0, 0, 0). */
    public Vector3d() {}

    /**
     * A vector.
     *
     * @param x the global x coordinate
     * @param y the global y coordinate
     * @param z the global z coordinate
     */
    public Vector3d(double x, double y, double z) {
        this.x = x;
        this.y = y;
        this.z = z;
    }

    /**
     * Equal when all three coordinates are, as {@link Double#compare(double, double)} compares
     * them: NaN equals NaN, 0.0 differs from -0.0.
     *
     * @param other any object
     * @return whether other is a Vector3d with the same coordinates
     */
    @Override
    public boolean equals(Object other) {
        return other instanceof Vector3d v
                && Double.compare(x, v.x) == 0 && Double.compare(y, v.y) == 0 && Double.compare(z, v.z) == 0;
    }

    /**
     * A hash code that agrees with {@link #equals(Object)}.
     *
     * @return the hash code of the three coordinates
     */
    @Override
    public int hashCode() {
        return (Double.hashCode(x) * 31 + Double.hashCode(y)) * 31 + Double.hashCode(z);
    }

    /**
     * The coordinates.
     *
     * @return for example {@code (0.0, 0.0, 1.0)}
     */
    @Override
    public String toString() {
        return "(" + x + ", " + y + ", " + z + ")";
    }
}
