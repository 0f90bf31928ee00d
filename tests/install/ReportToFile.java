import java.io.FileOutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;

/**
 * Runs a program's main with System.out going to the file named by -Dvelkor.report: HotSpot writes
 * to the console whenever it likes, and its lines must not mix with what the program printed.
 */
public final class ReportToFile {
    private ReportToFile() {}

    public static void main(String[] args) throws Exception {
        try (PrintStream out = new PrintStream(
                new FileOutputStream(System.getProperty("velkor.report")), true, StandardCharsets.UTF_8)) {
            System.setOut(out);
            Class.forName(args[0]).getMethod("main", String[].class)
                    .invoke(null, (Object) Arrays.copyOfRange(args, 1, args.length));
        }
    }
}
