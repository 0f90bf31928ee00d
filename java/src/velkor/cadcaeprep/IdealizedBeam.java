package velkor.cadcaeprep;

import velkor.Curve;
import velkor.Material;
import velkor.Point2d;
import velkor.Vector3d;

/** A beam of the analysis model along a curve, with its section, material and placement. */
public interface IdealizedBeam {
    /** The orientation of a beam, read as one record. */
    final class OrientationByVectorData {
        public Vector3d orientvect;
        public OrientationByVector.OrientAxis orientaxis;
        public boolean flipy;
        public boolean flipz;

        public OrientationByVectorData() {}

        @Override
        public String toString() {
            return "vector " + orientvect + " axis " + orientaxis + (flipy ? " flip y" : "") + (flipz ? " flip z" : "");
        }
    }

    Curve curve();

    /** Null while the beam has no material. */
    Material material();

    /** Null removes the material. */
    void setMaterial(Material material);

    /** Null while the beam has no section. */
    IBeamSection section();

    /** Null removes the section. */
    void setSection(IBeamSection section);

    String meshCollectorPrefix();

    /** Empty is allowed, null is refused. */
    void setMeshCollectorPrefix(String prefix);

    Point2d offsetStart();

    void setOffsetStart(Point2d offset);

    Point2d offsetEnd();

    void setOffsetEnd(Point2d offset);

    double xoffsetStart();

    void setXOffsetStart(double offset);

    double xoffsetEnd();

    void setXOffsetEnd(double offset);

    OrientationByVectorData getOrientationByVector();

    /** The vector must be finite and not zero. */
    void setOrientationByVector(Vector3d vector, OrientationByVector.OrientAxis axis, boolean flipy, boolean flipz);
}
