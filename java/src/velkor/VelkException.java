package velkor;

/** What the host refused, or what the bridge could not convert: a status code and the host's message. */
public class VelkException extends RuntimeException {
    private static final long serialVersionUID = 1L;

    private final int code;

    public VelkException(int code, String message) {
        super(message);
        this.code = code;
    }

    /** The host's status code. */
    public int code() {
        return code;
    }

    @Override
    public String toString() {
        return getClass().getName() + " [status " + code + "]: " + getMessage();
    }
}
