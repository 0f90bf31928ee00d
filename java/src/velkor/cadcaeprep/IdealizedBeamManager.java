package velkor.cadcaeprep;

import velkor.Curve;
import velkor.Sketch;

/**
 * Creates beam sections and idealized beams and finds them; get it from {@code Host.manager()}.
 *
 * <p>Section names are unique in the model and must not be empty or blank. Dimensions are in the
 * unit of the section dimensions (the host converts no unit; the example uses millimetres) and must
 * be positive finite numbers; each {@code addBeamSection...} takes them in the order of its shape's
 * {@code edit}, which is the host's own order per shape (see each shape's interface). A refused call
 * makes nothing. Every method is a host call, blocking off the host main thread (see the package
 * description).
 */
public interface IdealizedBeamManager {
    /**
     * Makes a {@link BeamSectionBar} section.
     *
     * @param name the section's name, unique in the model
     * @param w {@link BeamSectionBar#w()}
     * @param h {@link BeamSectionBar#h()}
     * @return the new section
     * @throws NullPointerException when name is null
     * @throws velkor.VelkException {@link velkor.VelkException#BAD_NAME} when name is empty or blank,
     *     {@link velkor.VelkException#DUPLICATE_NAME} when a section has the name, {@link
     *     velkor.VelkException#BAD_DIMENSION} when a dimension is not a positive finite number
     */
    BeamSectionBar addBeamSectionBar(String name, double w, double h);

    /**
     * Makes a {@link BeamSectionBox} section.
     *
     * @param name the section's name, unique in the model
     * @param w {@link BeamSectionBox#w()}
     * @param h {@link BeamSectionBox#h()}
     * @param ttb {@link BeamSectionBox#ttb()}
     * @param tss {@link BeamSectionBox#tss()}
     * @return the new section
     * @throws NullPointerException when name is null
     * @throws velkor.VelkException {@link velkor.VelkException#BAD_NAME} when name is empty or blank,
     *     {@link velkor.VelkException#DUPLICATE_NAME} when a section has the name, {@link
     *     velkor.VelkException#BAD_DIMENSION} when a dimension is not a positive finite number, or
     *     when the dimensions do not fit together (see {@link BeamSectionBox})
     */
    BeamSectionBox addBeamSectionBox(String name, double w, double h, double ttb, double tss);

    /**
     * Makes a {@link BeamSectionChan} section.
     *
     * @param name the section's name, unique in the model
     * @param w {@link BeamSectionChan#w()}
     * @param h {@link BeamSectionChan#h()}
     * @param tw {@link BeamSectionChan#tw()}
     * @param tf {@link BeamSectionChan#tf()}
     * @return the new section
     * @throws NullPointerException when name is null
     * @throws velkor.VelkException {@link velkor.VelkException#BAD_NAME} when name is empty or blank,
     *     {@link velkor.VelkException#DUPLICATE_NAME} when a section has the name, {@link
     *     velkor.VelkException#BAD_DIMENSION} when a dimension is not a positive finite number, or
     *     when the dimensions do not fit together (see {@link BeamSectionChan})
     */
    BeamSectionChan addBeamSectionChan(String name, double w, double h, double tw, double tf);

    /**
     * Makes a {@link BeamSectionHexa} section.
     *
     * @param name the section's name, unique in the model
     * @param ws {@link BeamSectionHexa#ws()}
     * @param w {@link BeamSectionHexa#w()}
     * @param h {@link BeamSectionHexa#h()}
     * @return the new section
     * @throws NullPointerException when name is null
     * @throws velkor.VelkException {@link velkor.VelkException#BAD_NAME} when name is empty or blank,
     *     {@link velkor.VelkException#DUPLICATE_NAME} when a section has the name, {@link
     *     velkor.VelkException#BAD_DIMENSION} when a dimension is not a positive finite number, or
     *     when the dimensions do not fit together (see {@link BeamSectionHexa})
     */
    BeamSectionHexa addBeamSectionHexa(String name, double ws, double w, double h);

    /**
     * Makes a {@link BeamSectionI} section.
     *
     * @param name the section's name, unique in the model
     * @param h {@link BeamSectionI#h()}
     * @param wbf {@link BeamSectionI#wbf()}
     * @param wtf {@link BeamSectionI#wtf()}
     * @param tw {@link BeamSectionI#tw()}
     * @param tbf {@link BeamSectionI#tbf()}
     * @param ttf {@link BeamSectionI#ttf()}
     * @return the new section
     * @throws NullPointerException when name is null
     * @throws velkor.VelkException {@link velkor.VelkException#BAD_NAME} when name is empty or blank,
     *     {@link velkor.VelkException#DUPLICATE_NAME} when a section has the name, {@link
     *     velkor.VelkException#BAD_DIMENSION} when a dimension is not a positive finite number, or
     *     when the dimensions do not fit together (see {@link BeamSectionI})
     */
    BeamSectionI addBeamSectionI(String name, double h, double wbf, double wtf, double tw, double tbf, double ttf);

    /**
     * Makes a {@link BeamSectionL} section.
     *
     * @param name the section's name, unique in the model
     * @param lv {@link BeamSectionL#lv()}
     * @param lh {@link BeamSectionL#lh()}
     * @param th {@link BeamSectionL#th()}
     * @param tv {@link BeamSectionL#tv()}
     * @return the new section
     * @throws NullPointerException when name is null
     * @throws velkor.VelkException {@link velkor.VelkException#BAD_NAME} when name is empty or blank,
     *     {@link velkor.VelkException#DUPLICATE_NAME} when a section has the name, {@link
     *     velkor.VelkException#BAD_DIMENSION} when a dimension is not a positive finite number, or
     *     when the dimensions do not fit together (see {@link BeamSectionL})
     */
    BeamSectionL addBeamSectionL(String name, double lv, double lh, double th, double tv);

    /**
     * Makes a {@link BeamSectionRod} section.
     *
     * @param name the section's name, unique in the model
     * @param r {@link BeamSectionRod#r()}
     * @return the new section
     * @throws NullPointerException when name is null
     * @throws velkor.VelkException {@link velkor.VelkException#BAD_NAME} when name is empty or blank,
     *     {@link velkor.VelkException#DUPLICATE_NAME} when a section has the name, {@link
     *     velkor.VelkException#BAD_DIMENSION} when a dimension is not a positive finite number
     */
    BeamSectionRod addBeamSectionRod(String name, double r);

    /**
     * Makes a {@link BeamSectionSketch} section, shaped by the outline of a sketch.
     *
     * @param name the section's name, unique in the model
     * @param sketch the sketch whose outline is the section's shape
     * @return the new section
     * @throws NullPointerException when name or sketch is null
     * @throws velkor.VelkException {@link velkor.VelkException#BAD_NAME} when name is empty or blank,
     *     {@link velkor.VelkException#DUPLICATE_NAME} when a section has the name, {@link
     *     velkor.VelkException#WRONG_KIND} when sketch is not a sketch of the host
     */
    BeamSectionSketch addBeamSectionSketch(String name, Sketch sketch);

    /**
     * Makes a {@link BeamSectionT} section.
     *
     * @param name the section's name, unique in the model
     * @param w {@link BeamSectionT#w()}
     * @param h {@link BeamSectionT#h()}
     * @param tf {@link BeamSectionT#tf()}
     * @param tw {@link BeamSectionT#tw()}
     * @return the new section
     * @throws NullPointerException when name is null
     * @throws velkor.VelkException {@link velkor.VelkException#BAD_NAME} when name is empty or blank,
     *     {@link velkor.VelkException#DUPLICATE_NAME} when a section has the name, {@link
     *     velkor.VelkException#BAD_DIMENSION} when a dimension is not a positive finite number, or
     *     when the dimensions do not fit together (see {@link BeamSectionT})
     */
    BeamSectionT addBeamSectionT(String name, double w, double h, double tf, double tw);

    /**
     * Makes a {@link BeamSectionTube} section.
     *
     * @param name the section's name, unique in the model
     * @param ro {@link BeamSectionTube#ro()}
     * @param ri {@link BeamSectionTube#ri()}
     * @return the new section
     * @throws NullPointerException when name is null
     * @throws velkor.VelkException {@link velkor.VelkException#BAD_NAME} when name is empty or blank,
     *     {@link velkor.VelkException#DUPLICATE_NAME} when a section has the name, {@link
     *     velkor.VelkException#BAD_DIMENSION} when a dimension is not a positive finite number
     *     or {@link velkor.VelkException#TUBE_RADII} when ri is not below ro
     */
    BeamSectionTube addBeamSectionTube(String name, double ro, double ri);

    /**
     * The section of that name, of the class of its shape.
     *
     * @param name the name, compared exactly (case and white space count)
     * @return the section, or null when no section has the name
     * @throws NullPointerException when name is null
     * @throws velkor.VelkException {@link velkor.VelkException#BAD_NAME} when name is empty or blank,
     *     a name no section can have
     */
    IBeamSection getSection(String name);

    /**
     * Makes the idealized beam of a curve: one beam per curve. The new beam has no material and no
     * section, the mesh collector prefix "", zero offsets and x-offsets, and the orientation vector
     * (0, 0, 1) for the axis {@link OrientationByVector.OrientAxis#Y Y} without flips.
     *
     * @param curve the curve the beam runs along
     * @return the new beam
     * @throws NullPointerException when curve is null
     * @throws velkor.VelkException {@link velkor.VelkException#BEAM_EXISTS} when the curve has a beam,
     *     {@link velkor.VelkException#WRONG_KIND} when curve is not a curve of the host
     */
    IdealizedBeam addIdealizedBeam(Curve curve);

    /**
     * The idealized beam of a curve.
     *
     * @param curve the curve
     * @return the beam, or null when the curve has none
     * @throws NullPointerException when curve is null
     * @throws velkor.VelkException {@link velkor.VelkException#WRONG_KIND} when curve is not a curve
     *     of the host
     */
    IdealizedBeam getIdealizedBeam(Curve curve);
}
