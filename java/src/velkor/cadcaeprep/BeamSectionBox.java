package velkor.cadcaeprep;

/**
 * A rectangular hollow (box) section: outer width and height, wall thicknesses.
 *
 * <p>Dimensions, in the unit of the section dimensions (the host converts no unit; the example uses
 * millimetres):
 *
 * <ul>
 *   <li>{@code w}: the outer width, along the section's y axis
 *   <li>{@code h}: the outer height, along the section's z axis
 *   <li>{@code ttb}: the thickness of the top and bottom walls
 *   <li>{@code tss}: the thickness of the side walls
 * </ul>
 *
 * <p>The walls must fit: 2 &middot; tss &le; w and 2 &middot; ttb &le; h (walls that meet leave a
 * solid rectangle).
 *
 * <p>Made by {@link IdealizedBeamManager#addBeamSectionBox}, which takes the dimensions in the order
 * of {@link #edit}. Every method is a host call, blocking off the host main thread (see the
 * package description).
 */
public interface BeamSectionBox extends IBeamSection {
    /**
     * Reads {@code h}, the outer height, along the section's z axis.
     *
     * @return the dimension as last set, in the unit of the section dimensions
     * @throws velkor.VelkException {@link velkor.VelkException#UNKNOWN_HANDLE} when the section is
     *     not the host's
     */
    double h();

    /**
     * Reads {@code tss}, the thickness of the side walls.
     *
     * @return the dimension as last set, in the unit of the section dimensions
     * @throws velkor.VelkException {@link velkor.VelkException#UNKNOWN_HANDLE} when the section is
     *     not the host's
     */
    double tss();

    /**
     * Reads {@code ttb}, the thickness of the top and bottom walls.
     *
     * @return the dimension as last set, in the unit of the section dimensions
     * @throws velkor.VelkException {@link velkor.VelkException#UNKNOWN_HANDLE} when the section is
     *     not the host's
     */
    double ttb();

    /**
     * Reads {@code w}, the outer width, along the section's y axis.
     *
     * @return the dimension as last set, in the unit of the section dimensions
     * @throws velkor.VelkException {@link velkor.VelkException#UNKNOWN_HANDLE} when the section is
     *     not the host's
     */
    double w();

    /**
     * Sets all dimensions at once, in the order of {@link IdealizedBeamManager#addBeamSectionBox}. A refused
     * call changes none of them.
     *
     * @param w the outer width, along the section's y axis
     * @param h the outer height, along the section's z axis
     * @param ttb the thickness of the top and bottom walls
     * @param tss the thickness of the side walls
     * @throws velkor.VelkException {@link velkor.VelkException#BAD_DIMENSION} when a dimension is not a
     *     positive finite number, or when the dimensions do not fit together (see the class description)
     */
    void edit(double w, double h, double ttb, double tss);
}
