package velkor.host;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.concurrent.atomic.AtomicBoolean;

/**
 * The Java half of an application that embeds the JVM and gives its own main thread to the host, as
 * the {@code velkor-host} launcher does: it loads this class through a class loader of its own
 * (holding velkor.jar and the program), starts the JVM with {@code
 * -Dvelkor.host.mainThread=application} and calls {@link #run} on its main thread.
 */
public final class HostApplication {
    private HostApplication() {}

    /**
     * Runs the program's {@code main} on a new thread named "main" and serves host calls on the
     * calling thread until the program has ended: its {@code main} has returned and every other
     * non-daemon thread has ended, as the {@code java} launcher waits for them. Gives 1 when {@code
     * main} threw (its stack trace printed as {@code java} prints it), else 0.
     */
    static int run(String mainClass, String[] args) {
        ClassLoader loader = HostApplication.class.getClassLoader();
        Thread host = Thread.currentThread();
        host.setName("velkor-host-main");
        host.setContextClassLoader(loader);
        Method main;
        try {
            main = Class.forName(mainClass, false, loader).getMethod("main", String[].class);
        } catch (ClassNotFoundException | NoSuchMethodException | LinkageError e) {
            System.err.println("Error: Could not find or load main class " + mainClass);
            System.err.println("Caused by: " + e);
            return 1;
        }
        if (!Modifier.isStatic(main.getModifiers())) {
            System.err.println("Error: main method is not static in class " + mainClass);
            return 1;
        }
        // Before the program starts: its Host.start() waits for the main thread
        // while holding the Host class lock, which loading takes.
        Host.loadLibraries();
        Host.applicationWillServe();
        AtomicBoolean threw = new AtomicBoolean();
        Thread program = new Thread(() -> {
            try {
                main.invoke(null, (Object) args);
            } catch (InvocationTargetException e) {
                threw.set(true);
                Thread self = Thread.currentThread();
                self.getUncaughtExceptionHandler().uncaughtException(self, e.getCause());
            } catch (IllegalAccessException e) {
                threw.set(true);
                System.err.println("Error: main method not accessible in class " + mainClass);
            }
        }, "main");
        program.setContextClassLoader(loader);
        program.start();
        Thread watcher = new Thread(() -> {
            awaitEnd(program, host);
            Host.stopServing();
        }, "velkor-host-exit");
        watcher.setDaemon(true);
        watcher.start();
        Host.serve();
        return threw.get() ? 1 : 0;
    }

    /**
     * Joins the program's thread, then each live non-daemon thread but the host main thread, until
     * none is left. A thread started by one that is joined is alive once its starter has ended, so
     * the next look finds it.
     */
    private static void awaitEnd(Thread program, Thread host) {
        ThreadGroup root = Thread.currentThread().getThreadGroup();
        while (root.getParent() != null) root = root.getParent();
        Thread next = program;
        while (next != null) {
            try {
                next.join();
            } catch (InterruptedException e) {
                continue;
            }
            next = null;
            Thread[] all = new Thread[root.activeCount() + 16];
            int n;
            while ((n = root.enumerate(all, true)) == all.length) all = new Thread[2 * all.length];
            for (int i = 0; i < n && next == null; i++) {
                Thread t = all[i];
                if (t != host && t != Thread.currentThread() && !t.isDaemon() && t.isAlive()) next = t;
            }
        }
    }
}
