package velkor.cadcaeprep;

import java.util.Iterator;
import java.util.StringJoiner;
import java.util.function.Supplier;
import velkor.HostObject;
import velkor.RemotingProtocol;

/**
 * The toString of the host objects here. A toString is called where nobody expects a failure (a
 * debugger, a log line, jshell), so what the host cannot read is said rather than thrown.
 */
final class Described {
    private static final int SHOWN = 5;

    private Described() {}

    /**
     * The text, or the object's kind and tag with the reason when a host call for it fails (the
     * host has stopped, a refusal, a fault).
     */
    static String as(HostObject object, Supplier<String> text) {
        try {
            return RemotingProtocol.describe(object, text);
        } catch (RuntimeException e) {
            return kind(object) + "#" + Integer.toUnsignedString(object.tag()) + " (" + e.getMessage() + ")";
        }
    }

    /**
     * The word and the first elements of a collection. Only a few: each element is a walk step and
     * a few host calls, and a debugger shows a collection's toString unasked.
     */
    static String first(Iterable<?> collection, String word) {
        StringJoiner text = new StringJoiner(", ", word + " [", "]");
        Iterator<?> walk = collection.iterator();
        for (int shown = 0; walk.hasNext(); shown++) {
            if (shown == SHOWN) {
                text.add("...");
                break;
            }
            text.add(String.valueOf(walk.next()));
        }
        return text.toString();
    }

    private static String kind(HostObject object) {
        String name = object.getClass().getSimpleName();
        return name.endsWith("_impl") ? name.substring(0, name.length() - "_impl".length()) : name;
    }
}
