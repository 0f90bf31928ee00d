package velkor.reliability;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.TimeUnit;

/** A JVM started from the test JVM's own java, class path and library path. */
final class ChildJvm {
    private ChildJvm() {}

    /** How the child JVM treats signals. */
    enum Mode {
        PLAIN,
        /** The JVM's signal chaining library preloaded: the JVM's handlers stay first. */
        LIBJSIG,
        /** The JVM uses fewer signals (none of the fault signals change). */
        XRS;

        /** The line the child prints first (Child.signalMode). */
        String expected() {
            return "signal mode: libjsig " + (this == LIBJSIG) + ", -Xrs " + (this == XRS);
        }

        void apply(ProcessBuilder builder, List<String> command) {
            if (this == XRS) command.add(1, "-Xrs");
            if (this == LIBJSIG) builder.environment().put("LD_PRELOAD", libjsig().toString());
        }
    }

    /** Under the lib folder of the JDK whose java runs the tests. */
    static Path libjsig() {
        Path lib = Path.of(System.getProperty("java.home"), "lib", "libjsig.so");
        if (!Files.isRegularFile(lib)) throw new AssertionError("no " + lib + " in the JDK that runs the tests");
        return lib;
    }

    record Result(int exit, String output) {
        @Override
        public String toString() {
            return "exit " + exit + ":\n" + output;
        }
    }

    static Result run(Mode mode, List<String> options, String mainClass, String... args)
            throws IOException, InterruptedException {
        List<String> command = new ArrayList<>();
        command.add(Path.of(System.getProperty("java.home"), "bin", "java").toString());
        command.add("-Djava.library.path=" + System.getProperty("java.library.path"));
        command.add("-XX:-CreateCoredumpOnCrash");
        command.addAll(options);
        command.add("-cp");
        command.add(System.getProperty("java.class.path"));
        command.add(mainClass);
        command.addAll(List.of(args));
        ProcessBuilder builder = new ProcessBuilder().redirectErrorStream(true);
        mode.apply(builder, command);
        builder.command(command);
        File log = File.createTempFile("child-jvm", ".log", scratch().toFile());
        builder.redirectOutput(log);
        Process child = builder.start();
        if (!child.waitFor(240, TimeUnit.SECONDS)) {
            child.destroyForcibly().waitFor();
            throw new AssertionError("child JVM hung: " + command + "\n" + Files.readString(log.toPath()));
        }
        String output = Files.readString(log.toPath(), StandardCharsets.UTF_8);
        log.delete();
        return new Result(child.exitValue(), output);
    }

    /** A folder for what the children leave behind (logs, fatal error reports). */
    static Path scratch() throws IOException {
        Path dir = Path.of(System.getProperty("velkor.reliability.scratch", System.getProperty("java.io.tmpdir")));
        Files.createDirectories(dir);
        return dir;
    }
}
