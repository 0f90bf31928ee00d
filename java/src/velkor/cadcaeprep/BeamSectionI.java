package velkor.cadcaeprep;

/**
 * An I (H) section: a web between a bottom and a top flange, which may differ.
 *
 * <p>Dimensions, in the unit of the section dimensions (the host converts no unit; the example uses
 * millimetres):
 *
 * <ul>
 *   <li>{@code h}: the overall height
 *   <li>{@code wbf}: the width of the bottom flange
 *   <li>{@code wtf}: the width of the top flange
 *   <li>{@code tw}: the web thickness
 *   <li>{@code tbf}: the thickness of the bottom flange
 *   <li>{@code ttf}: the thickness of the top flange
 * </ul>
 *
 * <p>The parts must fit: tw &le; wbf, tw &le; wtf and tbf + ttf &le; h.
 *
 * <p>Made by {@link IdealizedBeamManager#addBeamSectionI}, which takes the dimensions in the order
 * of {@link #edit}. Every method is a host call, blocking off the host main thread (see the
 * package description).
 */
public interface BeamSectionI extends IBeamSection {
    /**
     * Reads {@code h}, the overall height.
     *
     * @return the dimension as last set, in the unit of the section dimensions
     * @throws velkor.VelkException {@link velkor.VelkException#UNKNOWN_HANDLE} when the section is
     *     not the host's
     */
    double h();

    /**
     * Reads {@code tbf}, the thickness of the bottom flange.
     *
     * @return the dimension as last set, in the unit of the section dimensions
     * @throws velkor.VelkException {@link velkor.VelkException#UNKNOWN_HANDLE} when the section is
     *     not the host's
     */
    double tbf();

    /**
     * Reads {@code ttf}, the thickness of the top flange.
     *
     * @return the dimension as last set, in the unit of the section dimensions
     * @throws velkor.VelkException {@link velkor.VelkException#UNKNOWN_HANDLE} when the section is
     *     not the host's
     */
    double ttf();

    /**
     * Reads {@code tw}, the web thickness.
     *
     * @return the dimension as last set, in the unit of the section dimensions
     * @throws velkor.VelkException {@link velkor.VelkException#UNKNOWN_HANDLE} when the section is
     *     not the host's
     */
    double tw();

    /**
     * Reads {@code wbf}, the width of the bottom flange.
     *
     * @return the dimension as last set, in the unit of the section dimensions
     * @throws velkor.VelkException {@link velkor.VelkException#UNKNOWN_HANDLE} when the section is
     *     not the host's
     */
    double wbf();

    /**
     * Reads {@code wtf}, the width of the top flange.
     *
     * @return the dimension as last set, in the unit of the section dimensions
     * @throws velkor.VelkException {@link velkor.VelkException#UNKNOWN_HANDLE} when the section is
     *     not the host's
     */
    double wtf();

    /**
     * Sets all dimensions at once, in the order of {@link IdealizedBeamManager#addBeamSectionI}. A refused
     * call changes none of them.
     *
     * @param h the overall height
     * @param wbf the width of the bottom flange
     * @param wtf the width of the top flange
     * @param tw the web thickness
     * @param tbf the thickness of the bottom flange
     * @param ttf the thickness of the top flange
     * @throws velkor.VelkException {@link velkor.VelkException#BAD_DIMENSION} when a dimension is not a
     *     positive finite number, or when the dimensions do not fit together (see the class description)
     */
    void edit(double h, double wbf, double wtf, double tw, double tbf, double ttf);
}
