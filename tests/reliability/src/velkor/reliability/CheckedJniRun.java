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
 * Runs the Java suite (package velkor.tests) on the host main thread, for -Xcheck:jni: every host
 * call of the suite is then made there directly, none is handed over with the caller's local
 * references.
 */
public final class CheckedJniRun {
    private CheckedJniRun() {}

    private static TestExecutionSummary summary;

    public static void main(String[] args) {
        Host.start();
        if (!Natives.onHostMainThread(CheckedJniRun.class, "runSuite") || summary == null) {
            throw new AssertionError("the suite did not run on the host main thread");
        }
        ChildJvm.report("succeeded " + summary.getTestsSucceededCount());
        ChildJvm.report("failed " + summary.getTotalFailureCount());
        StringWriter failures = new StringWriter();
        summary.printFailuresTo(new PrintWriter(failures), 20);
        failures.toString().lines().forEach(ChildJvm::report);
        System.exit(summary.getTotalFailureCount() == 0 && summary.getTestsSucceededCount() > 0 ? 0 : 1);
    }

    static void runSuite() {
        Set<Path> roots = Stream.of(System.getProperty("java.class.path").split(File.pathSeparator))
                .map(Path::of)
                .collect(Collectors.toSet());
        SummaryGeneratingListener listener = new SummaryGeneratingListener();
        LauncherFactory.create().execute(LauncherDiscoveryRequestBuilder.request()
                .selectors(selectClasspathRoots(roots))
                .filters(PackageNameFilter.includePackageNames("velkor.tests"))
                .configurationParameter("junit.jupiter.extensions.autodetection.enabled", "true")
                .build(), listener);
        summary = listener.getSummary();
    }
}
