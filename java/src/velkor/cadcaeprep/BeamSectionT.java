package velkor.cadcaeprep;

/**
 * A T section: a flange on top of a web.
 *
 * <p>Dimensions, in the unit of the section dimensions (the host converts no unit; the example uses
 * millimetres):
 *
 * <ul>
 *   <li>{@code w}: the flange width
 *   <li>{@code h}: the overall height, flange included
 *   <li>{@code tf}: the flange thickness
 *   <li>{@code tw}: the web thickness
 * </ul>
 *
 * <p>The parts must fit: tw &le; w and tf &le; h.
 *
 * <p>The order is the host's own: flange thickness before web thickness, the reverse of {@link
 * BeamSectionChan}.
 *
 * <p>Made by {@link IdealizedBeamManager#addBeamSectionT}, which takes the dimensions in the order
 * of {@link #edit}. Every method is a host call, blocking off the host main thread (see the
 * package description).
 */
public interface BeamSectionT extends IBeamSection {
    /**
     * Reads {@code h}, the overall height, flange included.
     *
     * @return the dimension as last set, in the unit of the section dimensions
     * @throws velkor.VelkException {@link velkor.VelkException#UNKNOWN_HANDLE} when the section is
     *     not the host's
     */
    double h();

    /**
     * Reads {@code tf}, the flange thickness.
     *
     * @return the dimension as last set, in the unit of the section dimensions
     * @throws velkor.VelkException {@link velkor.VelkException#UNKNOWN_HANDLE} when the section is
     *     not the host's
     */
    double tf();

    /**
     * Reads {@code tw}, the web thickness.
     *
     * @return the dimension as last set, in the unit of the section dimensions
     * @throws velkor.VelkException {@link velkor.VelkException#UNKNOWN_HANDLE} when the section is
     *     not the host's
     */
    double tw();

    /**
     * Reads {@code w}, the flange width.
     *
     * @return the dimension as last set, in the unit of the section dimensions
     * @throws velkor.VelkException {@link velkor.VelkException#UNKNOWN_HANDLE} when the section is
     *     not the host's
     */
    double w();

    /**
     * Sets all dimensions at once, in the order of {@link IdealizedBeamManager#addBeamSectionT}. A refused
     * call changes none of them.
     *
     * @param w the flange width
     * @param h the overall height, flange included
     * @param tf the flange thickness
     * @param tw the web thickness
     * @throws velkor.VelkException {@link velkor.VelkException#BAD_DIMENSION} when a dimension is not a
     *     positive finite number, or when the dimensions do not fit together (see the class description)
     */
    void edit(double w, double h, double tf, double tw);
}
