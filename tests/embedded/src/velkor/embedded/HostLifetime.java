package velkor.embedded;

import velkor.Curve;
import velkor.HostObject;
import velkor.RemotingProtocol;
import velkor.Vector3d;
import velkor.cadcaeprep.BeamSectionBar;
import velkor.cadcaeprep.BeamSectionBar_impl;
import velkor.cadcaeprep.IdealizedBeam;
import velkor.host.Host;
import velkor.host.HostControl;

/**
 * A library call before the host has started and one after it has stopped: in velkor-host the host
 * stops serving once the program has ended, before the shutdown hooks run. Both fail alike, each
 * saying which it is.
 */
public final class HostLifetime {
    private HostLifetime() {}

    public static void main(String[] args) {
        HostControl.textsAlive();  // loads the libraries, nothing more
        BeamSectionBar early = new BeamSectionBar_impl(new RemotingProtocol() {
            @Override
            protected HostObject peer(int kind, int tag) {
                return null;
            }

            @Override
            protected String name(HostObject object) {
                return null;
            }
        }, 100);
        Report.line("before the start: " + failureOf(early));
        Host.start();
        BeamSectionBar bar = Host.manager().addBeamSectionBar("lifetime", 1, 2);
        Report.line("while serving: h " + bar.h());
        Curve curve = Host.newCurve("lifetime curve", new Vector3d(0, 0, 0), new Vector3d(1, 0, 0));
        IdealizedBeam beam = Host.manager().addIdealizedBeam(curve);
        Runtime.getRuntime().addShutdownHook(new Thread(() -> {
            Report.line("after the stop: " + failureOf(bar));
            // A toString in a hook, a log line or a debugger says what it cannot read.
            Report.line("printed after the stop: " + bar + "; " + curve + "; " + beam);
        }));
    }

    private static String failureOf(BeamSectionBar bar) {
        try {
            return "h " + bar.h();
        } catch (RuntimeException e) {
            return e.getClass().getName() + ": " + e.getMessage();
        }
    }
}
