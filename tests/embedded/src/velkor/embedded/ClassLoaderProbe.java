package velkor.embedded;

import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import velkor.Curve;
import velkor.Point2d;
import velkor.Vector3d;
import velkor.cadcaeprep.BeamSectionBar;
import velkor.cadcaeprep.IdealizedBeam;
import velkor.cadcaeprep.IdealizedBeamManager;
import velkor.cadcaeprep.OrientationByVector.OrientAxis;
import velkor.host.Host;
import velkor.host.HostControl;

/**
 * Calls that make records and read enums, handed over from a thread that is not the host main
 * thread, while velkor.jar is loaded by a class loader other than the system class loader. The host
 * main thread must find velkor.Point2d and the enum classes through the loader of the velkor
 * classes.
 */
public final class ClassLoaderProbe {
    private ClassLoaderProbe() {}

    public static void main(String[] args) throws Exception {
        Report.line("system class loader sees velkor: " + visibleToSystemLoader());
        Host.start();
        IdealizedBeamManager manager = Host.manager();
        BeamSectionBar bar = manager.addBeamSectionBar("probe bar", 2.5, 4);
        Curve curve = Host.newCurve("probe curve", new Vector3d(0, 0, 0), new Vector3d(0, 0, 3));
        IdealizedBeam beam = manager.addIdealizedBeam(curve);
        long deferredBefore = HostControl.deferredCalls();
        ExecutorService worker = Executors.newSingleThreadExecutor();
        try {
            Future<?> done = worker.submit(() -> {
                Report.line("worker is the host main thread: " + Host.isMainThread());
                Report.line("type " + bar.type());
                beam.setOffsetStart(new Point2d(1.5, -2));
                Report.line("offsetStart " + beam.offsetStart());
                beam.setOrientationByVector(new Vector3d(0, 1, 0), OrientAxis.Z, true, false);
                Report.line("orientation " + beam.getOrientationByVector());
                return null;
            });
            done.get();
        } finally {
            worker.shutdown();
        }
        Report.line("handed over: " + (HostControl.deferredCalls() - deferredBefore > 0));
    }

    private static boolean visibleToSystemLoader() {
        try {
            Class.forName("velkor.Point2d", false, ClassLoader.getSystemClassLoader());
            return true;
        } catch (ClassNotFoundException e) {
            return false;
        }
    }
}
