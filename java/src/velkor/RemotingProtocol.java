package velkor;

import java.util.function.Supplier;

/**
 * Not API: the host's side of every Java object it makes for a host object. The host layer finds
 * the Java object for a host object through the protocol of an object it already holds, and a model
 * object asks it for its name; the host implements it, the classes here only carry it.
 *
 * @hidden
 */
public abstract class RemotingProtocol {
    // Set once a host has made its protocol, which it does when it has loaded the native libraries
    // and started.
    static volatile boolean hostStarted;

    /** For the host's implementation, once it has started. */
    protected RemotingProtocol() {
        hostStarted = true;
    }

    /**
     * The Java object for the host object of this kind and tag, the same one as long as it is
     * reachable. Called by the host layer, on any thread.
     *
     * @param kind the host's code of the object's kind
     * @param tag the host's tag of the object
     * @return the Java object, of the class of its kind
     */
    protected abstract HostObject peer(int kind, int tag);

    /**
     * The host's name of a curve, material or sketch.
     *
     * @param object the object
     * @return its name
     */
    protected abstract String name(HostObject object);

    /**
     * Runs the host calls of a toString of one of the protocol's objects. A toString is called
     * unasked (a debugger, a log line), so a host may bound how long it waits for them; by default
     * they run at once.
     *
     * @param text the toString's host calls
     * @return their text
     */
    protected String describe(Supplier<String> text) {
        return text.get();
    }

    /**
     * For the toString of host objects: their text, made through the object's protocol.
     *
     * @param object the object shown
     * @param text the toString's host calls
     * @return their text
     */
    public static String describe(HostObject object, Supplier<String> text) {
        return object.protocol == null ? text.get() : object.protocol.describe(text);
    }
}
