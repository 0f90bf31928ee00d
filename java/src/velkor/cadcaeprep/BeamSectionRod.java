package velkor.cadcaeprep;

/**
 * A solid round section.
 *
 * <p>Dimensions, in the unit of the section dimensions (the host converts no unit; the example uses
 * millimetres):
 *
 * <ul>
 *   <li>{@code r}: the radius, not the diameter: a rod of 20 mm diameter has r = 10
 * </ul>
 *
 * <p>Made by {@link IdealizedBeamManager#addBeamSectionRod}, which takes the dimensions in the order
 * of {@link #edit}. Every method is a host call, blocking off the host main thread (see the
 * package description).
 */
public interface BeamSectionRod extends IBeamSection {
    /**
     * Reads {@code r}, the radius, not the diameter: a rod of 20 mm diameter has r = 10.
     *
     * @return the dimension as last set, in the unit of the section dimensions
     * @throws velkor.VelkException {@link velkor.VelkException#UNKNOWN_HANDLE} when the section is
     *     not the host's
     */
    double r();

    /**
     * Sets all dimensions at once, in the order of {@link IdealizedBeamManager#addBeamSectionRod}. A refused
     * call changes none of them.
     *
     * @param r the radius, not the diameter: a rod of 20 mm diameter has r = 10
     * @throws velkor.VelkException {@link velkor.VelkException#BAD_DIMENSION} when a dimension is not a
     *     positive finite number
     */
    void edit(double r);
}
