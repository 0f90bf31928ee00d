package velkor.cadcaeprep;

import velkor.Curve;
import velkor.HostObject;
import velkor.RemotingProtocol;
import velkor.Sketch;

/**
 * Not API: the host's Java class for {@link IdealizedBeamManager}.
 * Its methods are implemented by the native library; programs use the interface and get objects
 * from the host, never make them.
 *
 * @hidden
 */
public final class IdealizedBeamManager_impl extends HostObject implements IdealizedBeamManager {
    /**
     * For the remoting protocol.
     *
     * @param protocol the protocol of the host that made the object
     * @param tag the host's tag of the object
     */
    public IdealizedBeamManager_impl(RemotingProtocol protocol, int tag) {
        super(protocol, tag);
    }

    @Override
    public native BeamSectionBar addBeamSectionBar(String name, double w, double h);

    @Override
    public native BeamSectionBox addBeamSectionBox(String name, double w, double h, double ttb, double tss);

    @Override
    public native BeamSectionChan addBeamSectionChan(String name, double w, double h, double tw, double tf);

    @Override
    public native BeamSectionHexa addBeamSectionHexa(String name, double ws, double w, double h);

    @Override
    public native BeamSectionI addBeamSectionI(
            String name, double h, double wbf, double wtf, double tw, double tbf, double ttf);

    @Override
    public native BeamSectionL addBeamSectionL(String name, double lv, double lh, double th, double tv);

    @Override
    public native BeamSectionRod addBeamSectionRod(String name, double r);

    @Override
    public native BeamSectionSketch addBeamSectionSketch(String name, Sketch sketch);

    @Override
    public native BeamSectionT addBeamSectionT(String name, double w, double h, double tf, double tw);

    @Override
    public native BeamSectionTube addBeamSectionTube(String name, double ro, double ri);

    @Override
    public native IBeamSection getSection(String name);

    @Override
    public native IdealizedBeam addIdealizedBeam(Curve curve);

    @Override
    public native IdealizedBeam getIdealizedBeam(Curve curve);

    /**
     * What the object is; it asks the host nothing.
     *
     * @return {@code idealized beam manager}
     */
    @Override
    public String toString() {
        return "idealized beam manager";
    }
}
