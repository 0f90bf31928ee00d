package velkor.reliability;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import velkor.tests.ChildJvm;

/** How a child JVM treats signals, and the child JVMs started that way. */
enum SignalMode {
    PLAIN,
    /** The JVM's signal chaining library preloaded: the JVM's handlers stay first. */
    LIBJSIG,
    /** The JVM uses fewer signals (none of the fault signals change). */
    XRS;

    /** The first line of the child's report (Child.signalMode). */
    String expected() {
        return "signal mode: libjsig " + (this == LIBJSIG) + ", -Xrs " + (this == XRS);
    }

    /** A child JVM in this mode that writes no core file, so that a crash exits with 1. */
    ChildJvm.Result run(List<String> options, Map<String, String> environment, String mainClass, String... args)
            throws IOException, InterruptedException {
        List<String> all = new ArrayList<>(List.of("-XX:-CreateCoredumpOnCrash"));
        if (this == XRS) all.add("-Xrs");
        all.addAll(options);
        Map<String, String> env = new HashMap<>(environment);
        if (this == LIBJSIG) env.put("LD_PRELOAD", libjsig().toString());
        return ChildJvm.run(all, env, mainClass, args);
    }

    ChildJvm.Result run(List<String> options, String mainClass, String... args)
            throws IOException, InterruptedException {
        return run(options, Map.of(), mainClass, args);
    }

    /** Under the lib folder of the JDK whose java runs the tests. */
    static Path libjsig() {
        Path lib = Path.of(System.getProperty("java.home"), "lib", "libjsig.so");
        if (!Files.isRegularFile(lib)) throw new AssertionError("no " + lib + " in the JDK that runs the tests");
        return lib;
    }
}
