package velkor.tests;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.Map;
import java.util.concurrent.TimeUnit;
import java.util.stream.Stream;

/**
 * A JVM started from this one's java, class path and library path, which reports to its parent
 * through a file named by the property velkor.report. HotSpot writes to a process's stdout and
 * stderr whenever it likes (the periodic signal handler check under -Xcheck:jni, "Picked up
 * JAVA_TOOL_OPTIONS", unified logging), so a line printed there may arrive split or late: the
 * parent decides by the exit status and the report, and reads the console, which goes to a file
 * and never to a pipe, only for HotSpot's own messages.
 */
public final class ChildJvm {
    private ChildJvm() {}

    public static final String REPORT = "velkor.report";
    // How the JDK starts a process. Its default runs the JDK's own helper
    // program first, which an emulated JVM cannot: the emulator is given FORK.
    private static final String LAUNCH = "jdk.lang.Process.launchMechanism";

    /** HotSpot's prefixes of what -Xcheck:jni reports about a native method or its references. */
    public static final List<String> JNI_CHECK_MESSAGES = List.of("WARNING in native method:",
            "FATAL ERROR in native method:", "WARNING: JNI local refs:");

    public record Result(int exit, List<String> report, String console) {
        /** The console lines that carry a message of -Xcheck:jni about a native method. */
        public List<String> jniCheckMessages() {
            return console.lines().filter(l -> JNI_CHECK_MESSAGES.stream().anyMatch(l::contains)).toList();
        }

        @Override
        public String toString() {
            return "exit " + exit + "\nreport:\n" + String.join("\n", report) + "\nconsole:\n" + console;
        }
    }

    /** In the child: one line of its report, on the file at once, so that it outlives a crash. */
    public static synchronized void report(String line) {
        String file = System.getProperty(REPORT);
        if (file == null) {
            // A child started by hand reports to its console.
            System.out.println(line);
            return;
        }
        try {
            Files.writeString(Path.of(file), line + "\n", StandardCharsets.UTF_8, StandardOpenOption.CREATE,
                    StandardOpenOption.APPEND);
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }

    /**
     * Runs the class's main with the options before it and the environment changes, in a folder of
     * its own under the scratch folder, and waits for it to exit.
     */
    public static Result run(List<String> options, Map<String, String> environment, String mainClass,
            String... args) throws IOException, InterruptedException {
        Path dir = Files.createTempDirectory(scratch(), "child-jvm");
        Path report = dir.resolve("report.txt");
        Path console = dir.resolve("console.log");
        List<String> command = new ArrayList<>();
        // A JVM of another processor runs under the emulator that runs this one.
        String emulator = System.getProperty("velkor.emulator", "").strip();
        if (!emulator.isEmpty()) command.addAll(List.of(emulator.split(" +")));
        command.add(Path.of(System.getProperty("java.home"), "bin", "java").toString());
        // JDK 24 and later warn when class-path code loads a native library without it.
        command.add("--enable-native-access=ALL-UNNAMED");
        command.add("-Djava.library.path=" + System.getProperty("java.library.path"));
        command.add("-D" + REPORT + "=" + report);
        command.add("-Dvelkor.scratch=" + scratch());
        if (!emulator.isEmpty()) command.add("-Dvelkor.emulator=" + emulator);
        if (System.getProperty(LAUNCH) != null) command.add("-D" + LAUNCH + "=" + System.getProperty(LAUNCH));
        command.addAll(options);
        command.add("-cp");
        command.add(System.getProperty("java.class.path"));
        command.add(mainClass);
        command.addAll(List.of(args));
        ProcessBuilder builder = new ProcessBuilder(command).redirectErrorStream(true)
                .redirectOutput(console.toFile());
        builder.environment().putAll(environment);
        Process child = builder.start();
        child.getOutputStream().close();
        if (!child.waitFor(240, TimeUnit.SECONDS)) {
            child.destroyForcibly().waitFor();
            throw new AssertionError("child JVM hung: " + command + "\n" + read(console));
        }
        Result result = new Result(child.exitValue(),
                Files.exists(report) ? Files.readAllLines(report, StandardCharsets.UTF_8) : List.of(), read(console));
        try (Stream<Path> files = Files.walk(dir)) {
            for (Path p : files.sorted(Comparator.reverseOrder()).toList()) Files.delete(p);
        }
        return result;
    }

    private static String read(Path file) throws IOException {
        // HotSpot may cut a line short at a crash: take the bytes as they are.
        return Files.exists(file) ? new String(Files.readAllBytes(file), StandardCharsets.UTF_8) : "";
    }

    /** A folder for what the children leave behind (reports, consoles, fatal error reports). */
    public static Path scratch() throws IOException {
        Path dir = Path.of(System.getProperty("velkor.scratch", System.getProperty("java.io.tmpdir")));
        Files.createDirectories(dir);
        return dir;
    }
}
