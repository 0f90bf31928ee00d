package velkor.cadcaeprep;

/**
 * A round tube (circular hollow) section, given by its radii.
 *
 * <p>Dimensions, in the unit of the section dimensions (the host converts no unit; the example uses
 * millimetres):
 *
 * <ul>
 *   <li>{@code ro}: the outer radius, half the outside diameter
 *   <li>{@code ri}: the inner radius, below ro
 * </ul>
 *
 * <p>A catalogue gives a tube as outside diameter and wall thickness: a 60.3 x 4 tube has ro = 30.15
 * and ri = 30.15 - 4 = 26.15.
 *
 * <p>Made by {@link IdealizedBeamManager#addBeamSectionTube}, which takes the dimensions in the order
 * of {@link #edit}. Every method is a host call, blocking off the host main thread (see the
 * package description).
 */
public interface BeamSectionTube extends IBeamSection {
    /**
     * Reads {@code ri}, the inner radius, below ro.
     *
     * @return the dimension as last set, in the unit of the section dimensions
     * @throws velkor.VelkException {@link velkor.VelkException#UNKNOWN_HANDLE} when the section is
     *     not the host's
     */
    double ri();

    /**
     * Reads {@code ro}, the outer radius, half the outside diameter.
     *
     * @return the dimension as last set, in the unit of the section dimensions
     * @throws velkor.VelkException {@link velkor.VelkException#UNKNOWN_HANDLE} when the section is
     *     not the host's
     */
    double ro();

    /**
     * Sets all dimensions at once, in the order of {@link IdealizedBeamManager#addBeamSectionTube}. A refused
     * call changes none of them.
     *
     * @param ro the outer radius, half the outside diameter
     * @param ri the inner radius, below ro
     * @throws velkor.VelkException {@link velkor.VelkException#BAD_DIMENSION} when a dimension is not a
     *     positive finite number
     * @throws velkor.VelkException {@link velkor.VelkException#TUBE_RADII} when ri is not below ro
     */
    void edit(double ro, double ri);
}
