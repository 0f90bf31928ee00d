package velkor.embedded;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;

/**
 * A child's report: lines appended to the file named by the property velkor.report, each written at
 * once so that it outlives a crash. HotSpot writes to stdout and stderr whenever it likes, so no
 * result goes there.
 */
final class Report {
    private Report() {}

    static synchronized void line(String text) {
        String file = System.getProperty("velkor.report");
        if (file == null) throw new IllegalStateException("no report file: set -Dvelkor.report");
        try {
            Files.writeString(Path.of(file), text + "\n", StandardCharsets.UTF_8, StandardOpenOption.CREATE,
                    StandardOpenOption.APPEND);
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }
}
