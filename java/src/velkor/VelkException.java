package velkor;

import java.lang.annotation.Native;

/**
 * What the host refused, or what the bridge between Java and the host could not do: a status code
 * and the host's message, which names the value and the rule it broke.
 *
 * <p>Codes 1101 to 1111 are the host's refusals of a value or a call; a refused call changes
 * nothing in the model. Codes 1201 to 1209 are the bridge's. {@link #INTERFACE_NOT_PUBLISHED} is
 * the library's own, for a host that does not publish an interface. A host may report codes not
 * listed here; {@link #code()} gives them unchanged.
 *
 * <p>A null argument where a value is needed is not a refusal of the host: it throws {@link
 * NullPointerException} naming the method and the parameter.
 */
public class VelkException extends RuntimeException {
    private static final long serialVersionUID = 1L;

    /** A dimension, a radius or a thickness is not a positive finite number. */
    @Native public static final int BAD_DIMENSION = 1101;
    /** The inner radius of a tube is not below its outer radius. */
    @Native public static final int TUBE_RADII = 1102;
    /** A name is empty or blank (only white space). */
    @Native public static final int BAD_NAME = 1103;
    /** A section of that name exists already. */
    @Native public static final int DUPLICATE_NAME = 1104;
    /** No host object is behind a handle: the object was made by another host, or forged. */
    @Native public static final int UNKNOWN_HANDLE = 1105;
    /** A host object of another kind was given, for example a curve where a sketch is needed. */
    @Native public static final int WRONG_KIND = 1106;
    /** The curve has an idealized beam already: there is one beam per curve. */
    @Native public static final int BEAM_EXISTS = 1107;
    /**
     * A value the host does not accept: a non-finite offset or x-offset, a zero or non-finite
     * orientation vector, an outline of fewer than three finite points, equal curve end points.
     */
    @Native public static final int BAD_VALUE = 1108;
    /** An orientation axis value that has no constant. */
    @Native public static final int BAD_AXIS = 1109;
    /**
     * A null text reached a host operation where a text is required. A caller's null argument
     * throws {@link NullPointerException} before that.
     */
    @Native public static final int NULL_TEXT = 1110;
    /** A host operation was entered off the host main thread. */
    @Native public static final int OFF_MAIN_THREAD = 1111;

    /** The host is not started, or has stopped: call {@code Host.start()} first. */
    @Native public static final int HOST_NOT_STARTED = 1201;
    /**
     * The bridge was given a null enum constant. A caller's null argument throws {@link
     * NullPointerException} instead.
     */
    @Native public static final int NULL_ENUM = 1202;
    /** The host gave an enum value that has no constant. */
    @Native public static final int ENUM_OUT_OF_RANGE = 1203;
    /** The bridge was given an object that is not an enum constant. */
    @Native public static final int NOT_AN_ENUM = 1204;
    /** The bridge was given an object that is not a host object. */
    @Native public static final int NOT_A_HOST_OBJECT = 1205;
    /**
     * The bridge was given a null host object where one is needed. A caller's null argument throws
     * {@link NullPointerException} instead.
     */
    @Native public static final int NULL_OBJECT = 1206;
    /** A host interface reports another unique ID than the library expects. */
    @Native public static final int WRONG_UNIQUE_ID = 1207;
    /** An exception escaped a call on the host main thread. */
    @Native public static final int ESCAPED_EXCEPTION = 1208;
    /** A Java call made by the bridge failed. */
    @Native public static final int JAVA_FAILURE = 1209;

    /** The host publishes no interface under the name the library looks up. */
    @Native public static final int INTERFACE_NOT_PUBLISHED = -1001;

    /** The status code. */
    private final int code;

    /**
     * Makes the exception the host raises.
     *
     * @param code the status code, one of the constants of this class or a code of the host's
     * @param message the host's message
     */
    public VelkException(int code, String message) {
        super(message);
        this.code = code;
    }

    /**
     * The status code of the refusal.
     *
     * @return the code, for example {@link #BAD_DIMENSION}
     */
    public int code() {
        return code;
    }

    /**
     * The class, the status code and the message.
     *
     * @return for example {@code velkor.VelkException [status 1101]: dimension r ...}
     */
    @Override
    public String toString() {
        return getClass().getName() + " [status " + code + "]: " + getMessage();
    }
}
