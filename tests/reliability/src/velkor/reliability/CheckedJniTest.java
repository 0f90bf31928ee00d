package velkor.reliability;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.List;
import java.util.Set;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.api.Test;
import velkor.tests.ChildJvm;

/** The Java suite under -Xcheck:jni: its calls handed over from other threads, then made on the host main thread. */
class CheckedJniTest {
    /**
     * HotSpot's periodic check of the signal handlers it installed; it may not have run by the time
     * the child exits, so the test asks only that it names no other signal.
     */
    static final Pattern REPLACED_HANDLER = Pattern.compile("Warning: (SIG\\w+) handler modified!");
    static final Set<String> FAULT_SIGNALS = Set.of("SIGSEGV", "SIGBUS", "SIGFPE", "SIGILL");

    @Test
    void noJniWarningButTheReplacedFaultHandlers() throws Exception {
        ChildJvm.Result result = SignalMode.PLAIN.run(List.of("-Xcheck:jni"), CheckedJniRun.class.getName());
        assertEquals(0, result.exit(), result.toString());
        Pattern passed = Pattern.compile("(handed over|on the host main thread): succeeded (\\d+), failed 0");
        List<String> runs = new ArrayList<>();
        for (String line : result.report()) {
            Matcher run = passed.matcher(line);
            if (run.matches() && Integer.parseInt(run.group(2)) > 100) runs.add(run.group(1));
        }
        assertEquals(List.of("handed over", "on the host main thread"), runs, result.toString());
        assertEquals(List.of(), result.jniCheckMessages(), result.toString());
        List<String> replaced = new ArrayList<>();
        Matcher handler = REPLACED_HANDLER.matcher(result.console());
        while (handler.find()) replaced.add(handler.group(1));
        assertTrue(FAULT_SIGNALS.containsAll(replaced), "handlers reported modified: " + replaced + "\n" + result);
        System.out.println("handlers reported modified " + replaced + ", " + result.report());
    }
}
