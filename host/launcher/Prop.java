// The program of the launcher's test: exits 0 when every argument holds, else 3.
// "name=value" holds when the system property has that value, "assertions" when
// assertions are enabled in this class.
public class Prop {
    public static void main(String[] args) {
        for (String arg : args) {
            boolean holds;
            if (arg.equals("assertions")) {
                boolean enabled = false;
                assert enabled = true;
                holds = enabled;
            } else {
                int equals = arg.indexOf('=');
                holds = arg.substring(equals + 1).equals(System.getProperty(arg.substring(0, equals)));
            }
            if (!holds) System.exit(3);
        }
    }
}
