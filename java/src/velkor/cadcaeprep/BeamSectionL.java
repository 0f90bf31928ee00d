package velkor.cadcaeprep;

/**
 * An L (angle) section: a vertical and a horizontal leg.
 *
 * <p>Dimensions, in the unit of the section dimensions (the host converts no unit; the example uses
 * millimetres):
 *
 * <ul>
 *   <li>{@code lv}: the length of the vertical leg
 *   <li>{@code lh}: the length of the horizontal leg
 *   <li>{@code th}: the thickness of the horizontal leg
 *   <li>{@code tv}: the thickness of the vertical leg
 * </ul>
 *
 * <p>The legs must fit: tv &le; lh and th &le; lv.
 *
 * <p>The order is the host's own: the vertical leg's length first, the horizontal leg's thickness first.
 *
 * <p>Made by {@link IdealizedBeamManager#addBeamSectionL}, which takes the dimensions in the order
 * of {@link #edit}. Every method is a host call, blocking off the host main thread (see the
 * package description).
 */
public interface BeamSectionL extends IBeamSection {
    /**
     * Reads {@code lh}, the length of the horizontal leg.
     *
     * @return the dimension as last set, in the unit of the section dimensions
     * @throws velkor.VelkException {@link velkor.VelkException#UNKNOWN_HANDLE} when the section is
     *     not the host's
     */
    double lh();

    /**
     * Reads {@code lv}, the length of the vertical leg.
     *
     * @return the dimension as last set, in the unit of the section dimensions
     * @throws velkor.VelkException {@link velkor.VelkException#UNKNOWN_HANDLE} when the section is
     *     not the host's
     */
    double lv();

    /**
     * Reads {@code th}, the thickness of the horizontal leg.
     *
     * @return the dimension as last set, in the unit of the section dimensions
     * @throws velkor.VelkException {@link velkor.VelkException#UNKNOWN_HANDLE} when the section is
     *     not the host's
     */
    double th();

    /**
     * Reads {@code tv}, the thickness of the vertical leg.
     *
     * @return the dimension as last set, in the unit of the section dimensions
     * @throws velkor.VelkException {@link velkor.VelkException#UNKNOWN_HANDLE} when the section is
     *     not the host's
     */
    double tv();

    /**
     * Sets all dimensions at once, in the order of {@link IdealizedBeamManager#addBeamSectionL}. A refused
     * call changes none of them.
     *
     * @param lv the length of the vertical leg
     * @param lh the length of the horizontal leg
     * @param th the thickness of the horizontal leg
     * @param tv the thickness of the vertical leg
     * @throws velkor.VelkException {@link velkor.VelkException#BAD_DIMENSION} when a dimension is not a
     *     positive finite number, or when the dimensions do not fit together (see the class description)
     */
    void edit(double lv, double lh, double th, double tv);
}
