package velkor;

/**
 * A native fault (invalid memory access, arithmetic fault, illegal instruction) or a C++ exception
 * that the native layer caught inside a host call instead of letting it reach the JVM. The call
 * returned its zero value; the JVM goes on running, the host's state after the fault is the host's
 * to answer for.
 *
 * <p>The message says what was caught and where: the host operation that was running, and for a
 * fault the module and offset of the faulting instruction, with the nearest exported symbol where
 * one is found, for example {@code native fault caught in BeamSectionRod.r: SIGSEGV (invalid memory
 * access), signal 11, code 1, address (nil), at liborv.so+0x1a2b (ORV_wnt_jni_exception+0x1b)}.
 * The accessors give the same parts.
 */
public class NativeFaultException extends RuntimeException {
    private static final long serialVersionUID = 1L;

    /** The signal number, 0 for a C++ exception. */
    private final int signal;
    /** The host operation that was running, or null. */
    private final String operation;
    /** The faulting instruction's address, 0 for a C++ exception. */
    private final long instruction;
    /** The module holding that instruction, or null. */
    private final String module;
    /** The instruction's offset in its module, -1 without one. */
    private final long offset;
    /** The nearest exported symbol, or null. */
    private final String symbol;

    /**
     * Makes the exception with what was caught alone, where nothing is known of where.
     *
     * @param signal the signal number of the fault, 0 for a C++ exception
     * @param message what was caught: the signal and address, or the exception's type and text
     */
    public NativeFaultException(int signal, String message) {
        this(signal, message, null, 0, null, -1, null);
    }

    /**
     * Makes the exception the native layer raises.
     *
     * @param signal the signal number (on Windows the exception code) of the fault, 0 for a C++
     *     exception
     * @param message what was caught and where
     * @param operation the host operation that was running, as {@code Interface.operation}, or null
     * @param instruction the address of the faulting instruction, 0 for a C++ exception
     * @param module the file name of the module holding that instruction, or null
     * @param offset the instruction's offset from the start of that module, -1 without a module
     * @param symbol the module's nearest exported symbol at or below the instruction, or null
     */
    public NativeFaultException(int signal, String message, String operation, long instruction, String module,
            long offset, String symbol) {
        super(message);
        this.signal = signal;
        this.operation = operation;
        this.instruction = instruction;
        this.module = module;
        this.offset = offset;
        this.symbol = symbol;
    }

    /**
     * The signal number of the fault.
     *
     * @return the signal (for example 11 for an invalid memory access; on Windows the exception
     *     code), 0 for a C++ exception
     */
    public int signal() {
        return signal;
    }

    /**
     * The host operation that was running when the fault or exception was caught.
     *
     * @return the interface and operation, for example {@code BeamSectionRod.r}; null when no host
     *     operation was running (a fault in the native layer's own code)
     */
    public String operation() {
        return operation;
    }

    /**
     * The address of the faulting instruction.
     *
     * @return the address, 0 for a C++ exception
     */
    public long instruction() {
        return instruction;
    }

    /**
     * The module that holds the faulting instruction.
     *
     * @return its file name, for example {@code liborv.so}; null for a C++ exception and for an
     *     instruction that lies in no module
     */
    public String module() {
        return module;
    }

    /**
     * The faulting instruction's offset in its module.
     *
     * @return the offset from the module's start, -1 where {@link #module()} is null
     */
    public long offset() {
        return offset;
    }

    /**
     * The module's nearest exported symbol at or below the faulting instruction.
     *
     * @return the symbol, in source form where it is a C++ name the platform can read; null where
     *     none is found
     */
    public String symbol() {
        return symbol;
    }
}
