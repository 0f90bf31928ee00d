package velkor.tests;

import velkor.cadcaeprep.BeamSectionSketch;
import velkor.cadcaeprep.IBeamSection;
import velkor.cadcaeprep.IdealizedBeam;
import velkor.host.Host;

/** The whole model as text, to show that a refused call changed nothing. */
final class ModelSnapshot {
    private ModelSnapshot() {}

    static String take() throws Exception {
        StringBuilder text = new StringBuilder();
        for (IBeamSection s : Host.sections()) {
            text.append(s.name()).append(' ').append(s.type());
            if (s instanceof BeamSectionSketch k) {
                text.append(' ').append(k.sketch().tag()).append(' ').append(k.originBoundingBoxCenterOffset());
            } else {
                for (Shapes shape : Shapes.ALL) {
                    if (shape.type() == s.type()) {
                        for (double d : shape.getAll(s)) text.append(' ').append(d);
                    }
                }
            }
            text.append('\n');
        }
        for (IdealizedBeam b : Host.beams()) {
            text.append(b.curve().tag()).append(' ').append(b.material()).append(' ')
                    .append(b.section() == null ? "-" : b.section().name()).append(' ')
                    .append(b.meshCollectorPrefix()).append(' ').append(b.offsetStart()).append(' ')
                    .append(b.offsetEnd()).append(' ').append(b.xoffsetStart()).append(' ')
                    .append(b.xoffsetEnd()).append(' ').append(b.getOrientationByVector()).append('\n');
        }
        return text.toString();
    }
}
