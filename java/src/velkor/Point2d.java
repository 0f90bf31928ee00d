package velkor;

/**
 * A 2-D value record: a beam's section offset, or the bounding-box centre of a sketch section.
 * Neither the library nor the host changes its unit; what x and y mean is said where it is used.
 * The host reads and writes the fields by name and makes a new record for every result, so a
 * record handed to the host may be changed or kept afterwards without effect on the model.
 */
public final class Point2d {
    /** The first coordinate. */
    public double x;
    /** The second coordinate. */
    public double y;

    /** The point (0, 0). */
    public Point2d() {}

    /**
     * A point.
     *
     * @param x the first coordinate
     * @param y the second coordinate
     */
    public Point2d(double x, double y) {
        this.x = x;
        this.y = y;
    }

    /**
     * Equal when both coordinates are, as {@link Double#compare(double, double)} compares them: NaN
     * equals NaN, 0.0 differs from -0.0.
     *
     * @param other any object
     * @return whether other is a Point2d with the same coordinates
     */
    @Override
    public boolean equals(Object other) {
        return other instanceof Point2d p
                && Double.compare(x, p.x) == 0 && Double.compare(y, p.y) == 0;
    }

    /**
     * A hash code that agrees with {@link #equals(Object)}.
     *
     * @return the hash code of both coordinates
     */
    @Override
    public int hashCode() {
        return Double.hashCode(x) * 31 + Double.hashCode(y);
    }

    /**
     * The coordinates.
     *
     * @return for example {@code (0.0, -150.0)}
     */
    @Override
    public String toString() {
        return "(" + x + ", " + y + ")";
    }
}
