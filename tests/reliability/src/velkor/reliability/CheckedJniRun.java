package velkor.reliability;

import static org.junit.platform.engine.discovery.DiscoverySelectors.selectClasspathRoots;

import java.io.File;
import java.io.PrintWriter;
import java.io.StringWriter;
import java.nio.file.Path;
import java.util.Set;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import org.junit.platform.engine.discovery.PackageNameFilter;
import org.junit.platform.launcher.core.LauncherDiscoveryRequestBuilder;
import org.junit.platform.launcher.core.LauncherFactory;
import org.junit.platform.launcher.listeners.SummaryGeneratingListener;
import org.junit.platform.launcher.listeners.TestExecutionSummary;
import velkor.host.Host;
import velkor.tests.ChildJvm;

/**
 * Runs the Java suite (package velkor.tests) twice, for -Xcheck:jni: first on this thread, so that
 * every host call is handed over to the host main thread (from many threads at once in the
 * concurrency tests, and first calls from a native thread); then on the host main thread, where
 * every host call of the suite is made directly.
 */
public final class CheckedJniRun {
    private CheckedJniRun() {}

    private static TestExecutionSummary summary;

    public static void main(String[] args) {
        Host.start();
        runSuite(false);
        report("handed over");
        summary = null;
        if (!Natives.onHostMainThread(CheckedJniRun.class, "runSuiteOnTheMainThread") || summary == null) {
            throw new AssertionError("the suite did not run on the host main thread");
        }
        report("on the host main thread");
        System.exit(0);
    }

    private static void report(String run) {
        ChildJvm.report(run + ": succeeded " + summary.getTestsSucceededCount() + ", failed "
                + summary.getTotalFailureCount());
        StringWriter failures = new StringWriter();
        summary.printFailuresTo(new PrintWriter(failures), 20);
        failures.toString().lines().forEach(ChildJvm::report);
    }

    static void runSuiteOnTheMainThread() {
        runSuite(true);
    }

    // On the host main thread the condition MainThreadOnly leaves out what calls from another thread.
    private static void runSuite(boolean onTheMainThread) {
        Set<Path> roots = Stream.of(System.getProperty("java.class.path").split(File.pathSeparator))
                .map(Path::of)
                .collect(Collectors.toSet());
        SummaryGeneratingListener listener = new SummaryGeneratingListener();
        LauncherFactory.create().execute(LauncherDiscoveryRequestBuilder.request()
                .selectors(selectClasspathRoots(roots))
                .filters(PackageNameFilter.includePackageNames("velkor.tests"))
                .configurationParameter("junit.jupiter.extensions.autodetection.enabled",
                        Boolean.toString(onTheMainThread))
                .build(), listener);
        summary = listener.getSummary();
    }
}
