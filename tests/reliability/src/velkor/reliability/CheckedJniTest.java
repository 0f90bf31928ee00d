package velkor.reliability;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.api.Test;
import velkor.reliability.ChildJvm.Mode;

/** The Java suite's calls on the host main thread, once under -Xcheck:jni. */
class CheckedJniTest {
    /** What -Xcheck:jni reports once per fault signal whose handler the library replaced. */
    static final Pattern REPLACED_HANDLER = Pattern.compile("Warning: SIG(SEGV|BUS|FPE|ILL) handler modified!");

    @Test
    void noJniWarningButTheReplacedFaultHandlers() throws Exception {
        ChildJvm.Result result = ChildJvm.run(Mode.PLAIN, List.of("-Xcheck:jni"), CheckedJniRun.class.getName());
        String output = result.output();
        assertEquals(0, result.exit(), output);
        Matcher succeeded = Pattern.compile("(\\d+) tests successful").matcher(output);
        assertTrue(succeeded.find() && Integer.parseInt(succeeded.group(1)) > 100, output);
        assertTrue(output.contains("0 tests failed"), output);
        assertTrue(output.contains("Warning: SIGSEGV handler modified!"), output);
        for (String line : output.lines().toList()) {
            if (line.toLowerCase().contains("warning") && !REPLACED_HANDLER.matcher(line).matches()) {
                throw new AssertionError("unexpected warning: " + line + "\n" + output);
            }
            assertTrue(!line.contains("FATAL ERROR") && !line.contains("WARNING in native method"), line);
        }
        System.out.println(output.lines().filter(l -> REPLACED_HANDLER.matcher(l).matches()).toList() + ", "
                + succeeded.group(0));
    }
}
