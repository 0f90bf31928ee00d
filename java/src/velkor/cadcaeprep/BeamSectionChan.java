package velkor.cadcaeprep;

/**
 * A channel (C or U) section: a web and two flanges on one side of it.
 *
 * <p>Dimensions, in the unit of the section dimensions (the host converts no unit; the example uses
 * millimetres):
 *
 * <ul>
 *   <li>{@code w}: the flange width, the overall width of the section
 *   <li>{@code h}: the overall height, along the web
 *   <li>{@code tw}: the web thickness
 *   <li>{@code tf}: the flange thickness
 * </ul>
 *
 * <p>The parts must fit: tw &le; w and 2 &middot; tf &le; h (a web that fills the width leaves a
 * solid rectangle).
 *
 * <p>The order is the host's own: web thickness before flange thickness, the reverse of {@link BeamSectionT}.
 *
 * <p>Made by {@link IdealizedBeamManager#addBeamSectionChan}, which takes the dimensions in the order
 * of {@link #edit}. Every method is a host call, blocking off the host main thread (see the
 * package description).
 */
public interface BeamSectionChan extends IBeamSection {
    /**
     * Reads {@code h}, the overall height, along the web.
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
     * Reads {@code w}, the flange width, the overall width of the section.
     *
     * @return the dimension as last set, in the unit of the section dimensions
     * @throws velkor.VelkException {@link velkor.VelkException#UNKNOWN_HANDLE} when the section is
     *     not the host's
     */
    double w();

    /**
     * Sets all dimensions at once, in the order of {@link IdealizedBeamManager#addBeamSectionChan}. A refused
     * call changes none of them.
     *
     * @param w the flange width, the overall width of the section
     * @param h the overall height, along the web
     * @param tw the web thickness
     * @param tf the flange thickness
     * @throws velkor.VelkException {@link velkor.VelkException#BAD_DIMENSION} when a dimension is not a
     *     positive finite number, or when the dimensions do not fit together (see the class description)
     */
    void edit(double w, double h, double tw, double tf);
}
