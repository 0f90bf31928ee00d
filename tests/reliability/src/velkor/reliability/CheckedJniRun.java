package velkor.reliability;

import static org.junit.platform.engine.discovery.DiscoverySelectors.selectClasspathRoots;

import java.io.File;
import java.io.PrintWriter;
import java.nio.file.Path;
import java.util.Set;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import org.junit.platform.engine.discovery.PackageNameFilter;
import org.junit.platform.launcher.core.LauncherDiscoveryRequestBuilder;
import org.junit.platform.launcher.core.LauncherFactory;
import org.junit.platform.launcher.listeners.SummaryGeneratingListener;
import org.junit.platform.launcher.listeners.TestExecutionSummary;
import velkor.Host;
import velkor.HostControl;
import velkor.HostControl.Fault;
import velkor.VelkException;
import velkor.cadcaeprep.BeamSectionRod_impl;

/**
 * Runs the Java suite (package velkor.tests) on the host main thread, for -Xcheck:jni: every host
 * call of the suite is then made there directly, none is handed over.
 *
 * <p>The way onto the main thread is a call back from StartCall of a framed call made from this
 * thread: runOnMainThread would hold a global reference for the whole run, which the suite checks
 * to be none. The framed call is then stopped by a status before it uses its caller's reference
 * on the main thread.
 */
public final class CheckedJniRun {
    private CheckedJniRun() {}

    static final int STOPPED = 4321;
    private static TestExecutionSummary summary;

    public static void main(String[] args) {
        Host.start();
        Set<Path> roots = Stream.of(System.getProperty("java.class.path").split(File.pathSeparator))
                .map(Path::of)
                .collect(Collectors.toSet());
        HostControl.callBackNext("ORVJni", "StartCall", () -> {
            SummaryGeneratingListener listener = new SummaryGeneratingListener();
            LauncherFactory.create().execute(LauncherDiscoveryRequestBuilder.request()
                    .selectors(selectClasspathRoots(roots))
                    .filters(PackageNameFilter.includePackageNames("velkor.tests"))
                    .configurationParameter("junit.jupiter.extensions.autodetection.enabled", "true")
                    .build(), listener);
            summary = listener.getSummary();
            HostControl.injectNext("ORVJni", "GetOMTaggedObjectOfObject", Fault.STATUS, STOPPED);
        });
        try {
            // Any rod does: the call stops before its self is used.
            new BeamSectionRod_impl(null, 0).r();
            throw new AssertionError("the framed call was not stopped");
        } catch (VelkException e) {
            if (e.code() != STOPPED) throw e;
        }
        PrintWriter out = new PrintWriter(System.out, true);
        summary.printTo(out);
        summary.printFailuresTo(out, 20);
        System.exit(summary.getTotalFailureCount() == 0 && summary.getTestsSucceededCount() > 0 ? 0 : 1);
    }
}
