package velkor;

/**
 * A native fault (invalid memory access, arithmetic fault, illegal instruction) or a C++ exception
 * that the native layer caught inside a host call instead of letting it reach the JVM.
 */
public class NativeFaultException extends RuntimeException {
    private static final long serialVersionUID = 1L;

    private final int signal;

    public NativeFaultException(int signal, String message) {
        super(message);
        this.signal = signal;
    }

    /** The signal number of the fault, 0 for a C++ exception. */
    public int signal() {
        return signal;
    }
}
