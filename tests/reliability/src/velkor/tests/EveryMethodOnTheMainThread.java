package velkor.tests;

import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * The Java suite's table of all 76 native methods, each called on the host main thread only: the
 * suite's own test of the table calls from another thread too, which the run under -Xcheck:jni
 * leaves out.
 */
class EveryMethodOnTheMainThread extends HostTest {
    @BeforeAll
    static void tableFixture() throws Exception {
        AllNativeMethodsTest.fixture();
    }

    static Stream<AllNativeMethodsTest.Row> everyRow() {
        return AllNativeMethodsTest.everyRow();
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("everyRow")
    void runsOnTheMainThread(AllNativeMethodsTest.Row row) throws Exception {
        On.MAIN_THREAD.call(() -> row.call().call("main"));
    }
}
