package velkor.cadcaeprep;

/**
 * A solid regular hexagon section, its flats top and bottom.
 *
 * <p>Dimensions, in the unit of the section dimensions (the host converts no unit; the example uses
 * millimetres):
 *
 * <ul>
 *   <li>{@code ws}: the length of one side (edge) of the hexagon
 *   <li>{@code w}: the width across flats, the distance between two opposite sides
 *   <li>{@code h}: the height across corners, the distance between two opposite corners
 * </ul>
 *
 * <p>For a regular hexagon w = ws &middot; &radic;3 and h = 2 &middot; ws; the host takes the three as given,
 * as long as they keep the order of every regular hexagon: ws &le; w &le; h.
 *
 * <p>Made by {@link IdealizedBeamManager#addBeamSectionHexa}, which takes the dimensions in the order
 * of {@link #edit}. Every method is a host call, blocking off the host main thread (see the
 * package description).
 */
public interface BeamSectionHexa extends IBeamSection {
    /**
     * Reads {@code h}, the height across corners, the distance between two opposite corners.
     *
     * @return the dimension as last set, in the unit of the section dimensions
     * @throws velkor.VelkException {@link velkor.VelkException#UNKNOWN_HANDLE} when the section is
     *     not the host's
     */
    double h();

    /**
     * Reads {@code w}, the width across flats, the distance between two opposite sides.
     *
     * @return the dimension as last set, in the unit of the section dimensions
     * @throws velkor.VelkException {@link velkor.VelkException#UNKNOWN_HANDLE} when the section is
     *     not the host's
     */
    double w();

    /**
     * Reads {@code ws}, the length of one side (edge) of the hexagon.
     *
     * @return the dimension as last set, in the unit of the section dimensions
     * @throws velkor.VelkException {@link velkor.VelkException#UNKNOWN_HANDLE} when the section is
     *     not the host's
     */
    double ws();

    /**
     * Sets all dimensions at once, in the order of {@link IdealizedBeamManager#addBeamSectionHexa}. A refused
     * call changes none of them.
     *
     * @param ws the length of one side (edge) of the hexagon
     * @param w the width across flats, the distance between two opposite sides
     * @param h the height across corners, the distance between two opposite corners
     * @throws velkor.VelkException {@link velkor.VelkException#BAD_DIMENSION} when a dimension is not a
     *     positive finite number, or when the dimensions do not fit together (see the class description)
     */
    void edit(double ws, double w, double h);
}
