package velkor.cadcaeprep;

/**
 * A solid rectangular bar section.
 *
 * <p>Dimensions, in the unit of the section dimensions (the host converts no unit; the example uses
 * millimetres):
 *
 * <ul>
 *   <li>{@code w}: the width, along the section's y axis
 *   <li>{@code h}: the height, along the section's z axis
 * </ul>
 *
 * <p>Made by {@link IdealizedBeamManager#addBeamSectionBar}, which takes the dimensions in the order
 * of {@link #edit}. Every method is a host call, blocking off the host main thread (see the
 * package description).
 */
public interface BeamSectionBar extends IBeamSection {
    /**
     * Reads {@code h}, the height, along the section's z axis.
     *
     * @return the dimension as last set, in the unit of the section dimensions
     * @throws velkor.VelkException {@link velkor.VelkException#UNKNOWN_HANDLE} when the section is
     *     not the host's
     */
    double h();

    /**
     * Reads {@code w}, the width, along the section's y axis.
     *
     * @return the dimension as last set, in the unit of the section dimensions
     * @throws velkor.VelkException {@link velkor.VelkException#UNKNOWN_HANDLE} when the section is
     *     not the host's
     */
    double w();

    /**
     * Sets all dimensions at once, in the order of {@link IdealizedBeamManager#addBeamSectionBar}. A refused
     * call changes none of them.
     *
     * @param w the width, along the section's y axis
     * @param h the height, along the section's z axis
     * @throws velkor.VelkException {@link velkor.VelkException#BAD_DIMENSION} when a dimension is not a
     *     positive finite number
     */
    void edit(double w, double h);
}
