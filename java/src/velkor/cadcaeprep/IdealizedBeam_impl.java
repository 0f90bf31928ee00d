package velkor.cadcaeprep;

import velkor.Curve;
import velkor.HostObject;
import velkor.Material;
import velkor.Point2d;
import velkor.RemotingProtocol;
import velkor.Vector3d;

/**
 * Not API: the host's Java class for {@link IdealizedBeam}.
 * Its methods are implemented by the native library; programs use the interface and get objects
 * from the host, never make them.
 *
 * @hidden
 */
public final class IdealizedBeam_impl extends HostObject implements IdealizedBeam {
    /**
     * For the remoting protocol.
     *
     * @param protocol the protocol of the host that made the object
     * @param tag the host's tag of the object
     */
    public IdealizedBeam_impl(RemotingProtocol protocol, int tag) {
        super(protocol, tag);
    }

    @Override
    public native Curve curve();

    @Override
    public native Material material();

    @Override
    public native void setMaterial(Material material);

    @Override
    public native IBeamSection section();

    @Override
    public native void setSection(IBeamSection section);

    @Override
    public native String meshCollectorPrefix();

    @Override
    public native void setMeshCollectorPrefix(String prefix);

    @Override
    public native Point2d offsetStart();

    @Override
    public native void setOffsetStart(Point2d offset);

    @Override
    public native Point2d offsetEnd();

    @Override
    public native void setOffsetEnd(Point2d offset);

    @Override
    public native double xoffsetStart();

    @Override
    public native void setXOffsetStart(double offset);

    @Override
    public native double xoffsetEnd();

    @Override
    public native void setXOffsetEnd(double offset);

    @Override
    public native OrientationByVectorData getOrientationByVector();

    @Override
    public native void setOrientationByVector(
            Vector3d vector, OrientationByVector.OrientAxis axis, boolean flipy, boolean flipz);

    /**
     * The curve, the section and the material, or the kind, the tag and why when they cannot be
     * read.
     *
     * @return for example {@code beam on Curve Beam 1, I section IPE 300, Material S355}, or {@code
     *     beam on Curve Beam 2, no section, no material}
     */
    @Override
    public String toString() {
        return Described.as(this, () -> {
            IBeamSection section = section();
            Material material = material();
            return "beam on " + curve() + ", " + (section == null ? "no section" : section) + ", "
                    + (material == null ? "no material" : material);
        });
    }
}
