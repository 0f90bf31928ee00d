package velkor;

/**
 * A native fault (invalid memory access, arithmetic fault, illegal instruction) or a C++ exception
 * that the native layer caught inside a host call instead of letting it reach the JVM. The call
 * returned its zero value; the JVM goes on running, the host's state after the fault is the host's
 * to answer for.
 */
public class NativeFaultException extends RuntimeException {
    private static final long serialVersionUID = 1L;

    /** The signal number, 0 for a C++ exception. */
    private final int signal;

    /**
     * Makes the exception the native layer raises.
     *
     * @param signal the signal number of the fault, 0 for a C++ exception
     * @param message what was caught: the signal and address, or the exception's type and text
     */
    public NativeFaultException(int signal, String message) {
        super(message);
        this.signal = signal;
    }

    /**
     * The signal number of the fault.
     *
     * @return the signal (for example 11 for an invalid memory access), 0 for a C++ exception
     */
    public int signal() {
        return signal;
    }
}
