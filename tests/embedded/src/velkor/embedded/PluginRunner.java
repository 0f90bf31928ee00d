package velkor.embedded;

import java.io.File;
import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.Arrays;

/**
 * Under the plain java launcher, does what a host's plug-in loader does: loads a program and
 * velkor.jar through a URLClassLoader of its own (the JVM's class path holds neither velkor.jar nor
 * anything that names it) and runs the program's main with that loader as the context class loader.
 *
 * <p>Arguments: the loader's class path, the main class, the program's arguments.
 */
public final class PluginRunner {
    private PluginRunner() {}

    public static void main(String[] args) throws Exception {
        String[] paths = args[0].split(File.pathSeparator);
        URL[] urls = new URL[paths.length];
        for (int i = 0; i < paths.length; i++) urls[i] = new File(paths[i]).toURI().toURL();
        // The platform loader as parent: the class path holds this jar, whose
        // programs must come from the plug-in loader, next to velkor.jar.
        try (URLClassLoader loader = new URLClassLoader("plug-in", urls, ClassLoader.getPlatformClassLoader())) {
            Thread.currentThread().setContextClassLoader(loader);
            Method main = loader.loadClass(args[1]).getMethod("main", String[].class);
            main.invoke(null, (Object) Arrays.copyOfRange(args, 2, args.length));
        }
    }
}
