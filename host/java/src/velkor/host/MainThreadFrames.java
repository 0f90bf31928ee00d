package velkor.host;

/**
 * The host main thread's frames at the moment it raised an exception for a call that another
 * thread handed over to it. The exception itself is thrown on the calling thread with that thread's
 * frames, from the native method outward; this one is kept as its cause (or, where the cause is
 * taken already, as a suppressed exception), so that a stack trace shows both threads. Only where
 * they tell what failed: a native fault, the JVM's own exception, one a call-back left. A refusal
 * ({@link velkor.VelkException} for a status) and a null argument's {@link NullPointerException}
 * carry none: the caller's frames and the message say it all.
 */
public final class MainThreadFrames extends RuntimeException {
    private static final long serialVersionUID = 1L;

    /** Made by the host layer, on the calling thread, before the exception takes the caller's frames. */
    MainThreadFrames(Throwable raised) {
        super("raised on the host main thread", null, false, true);
        setStackTrace(raised.getStackTrace());
    }
}
