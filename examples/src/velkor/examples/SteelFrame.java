package velkor.examples;

import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import velkor.Curve;
import velkor.host.Host;
import velkor.Material;
import velkor.Point2d;
import velkor.Sketch;
import velkor.VelkException;
import velkor.Vector3d;
import velkor.cadcaeprep.BeamSectionBar;
import velkor.cadcaeprep.BeamSectionBox;
import velkor.cadcaeprep.BeamSectionChan;
import velkor.cadcaeprep.BeamSectionHexa;
import velkor.cadcaeprep.BeamSectionI;
import velkor.cadcaeprep.BeamSectionL;
import velkor.cadcaeprep.BeamSectionRod;
import velkor.cadcaeprep.BeamSectionSketch;
import velkor.cadcaeprep.BeamSectionT;
import velkor.cadcaeprep.BeamSectionTube;
import velkor.cadcaeprep.IBeamSection;
import velkor.cadcaeprep.IdealizedBeam;
import velkor.cadcaeprep.IdealizedBeamManager;
import velkor.cadcaeprep.OrientationByVector.OrientAxis;

/**
 * Prepares a small steel frame for analysis: a two-bay portal frame with columns, rafters, a ridge
 * strut and bracing, each an idealized beam on a curve with its section, material, mesh collector
 * prefix, offsets and orientation. Part of the work runs on worker threads. The model is read back
 * through the collections and printed.
 */
public final class SteelFrame {
    private SteelFrame() {}

    public static void main(String[] args) throws Exception {
        Host.start();
        IdealizedBeamManager manager = Host.manager();

        // Sections, dimensions in millimetres.
        BeamSectionI column = manager.addBeamSectionI("HEA 200", 190, 200, 200, 6.5, 10, 10);
        BeamSectionI rafter = manager.addBeamSectionI("IPE 300", 300, 150, 150, 7.1, 10.7, 10.7);
        BeamSectionBox strut = manager.addBeamSectionBox("SHS 100x5", 100, 100, 5, 5);
        BeamSectionL brace = manager.addBeamSectionL("L 60x6", 60, 60, 6, 6);
        BeamSectionTube purlin = manager.addBeamSectionTube("CHS 88.9x4", 44.45, 40.45);
        Sketch plate = Host.newSketch("haunch plate",
                new Point2d(0, 0), new Point2d(240, 0), new Point2d(240, 120), new Point2d(0, 360));
        BeamSectionSketch haunch = manager.addBeamSectionSketch("Haunch", plate);

        Material s355 = Host.newMaterial("S355");
        Material s235 = Host.newMaterial("S235");

        // Geometry in metres: columns at x = 0, 6, 12, eaves at 4 m, ridge at 5.5 m.
        List<Curve> columns = List.of(
                line("Column A", 0, 0, 0, 0, 0, 4),
                line("Column B", 6, 0, 0, 6, 0, 4),
                line("Column C", 12, 0, 0, 12, 0, 4));
        List<Curve> rafters = List.of(
                line("Rafter AB1", 0, 0, 4, 3, 0, 5.5),
                line("Rafter AB2", 3, 0, 5.5, 6, 0, 4),
                line("Rafter BC1", 6, 0, 4, 9, 0, 5.5),
                line("Rafter BC2", 9, 0, 5.5, 12, 0, 4));
        Curve ridge = line("Ridge strut", 3, 0, 5.5, 9, 0, 5.5);
        Curve bracing = line("Brace A", 0, 0, 0, 6, 0, 4);
        Curve eaves = line("Eaves purlin", 0, 0, 4, 12, 0, 4);
        Curve knee = line("Knee B", 6, 0, 3.4, 6, 0, 4);

        // Columns on this thread.
        for (Curve c : columns) {
            IdealizedBeam beam = manager.addIdealizedBeam(c);
            beam.setSection(column);
            beam.setMaterial(s355);
            beam.setMeshCollectorPrefix("COL");
            beam.setOrientationByVector(new Vector3d(1, 0, 0), OrientAxis.Y, false, false);
        }

        // Rafters and the secondary members from worker threads: each call is handed to the host
        // main thread and comes back with its result.
        ExecutorService workers = Executors.newFixedThreadPool(4);
        List<Future<?>> work = new ArrayList<>();
        for (Curve c : rafters) {
            work.add(workers.submit(() -> {
                IdealizedBeam beam = manager.addIdealizedBeam(c);
                beam.setSection(rafter);
                beam.setMaterial(s355);
                beam.setMeshCollectorPrefix("RAF");
                beam.setOffsetStart(new Point2d(0, -150));
                beam.setOffsetEnd(new Point2d(0, -150));
                beam.setXOffsetStart(0.1);
                beam.setXOffsetEnd(-0.1);
                beam.setOrientationByVector(new Vector3d(0, 0, 1), OrientAxis.Z, false, true);
            }));
        }
        work.add(workers.submit(() -> place(manager.addIdealizedBeam(ridge), strut, s235, "STR", OrientAxis.Y)));
        work.add(workers.submit(() -> place(manager.addIdealizedBeam(bracing), brace, s235, "BRC", OrientAxis.Z)));
        work.add(workers.submit(() -> place(manager.addIdealizedBeam(eaves), purlin, s235, "PUR", OrientAxis.Y)));
        work.add(workers.submit(() -> place(manager.addIdealizedBeam(knee), haunch, s355, "HCH", OrientAxis.Y)));
        for (Future<?> f : work) f.get();
        workers.shutdown();

        // A few more shapes, to show them all in the table.
        manager.addBeamSectionBar("Flat 80x10", 80, 10);
        manager.addBeamSectionRod("Rod 20", 10);
        manager.addBeamSectionChan("UPE 140", 65, 140, 5, 9);
        manager.addBeamSectionHexa("Hex 30", 17.32, 30, 34.64);
        manager.addBeamSectionT("T 80", 80, 80, 9, 9);

        printSections();
        printBeams();
        showRefusal(manager);
    }

    private static Curve line(String name, double x0, double y0, double z0, double x1, double y1, double z1) {
        return Host.newCurve(name, new Vector3d(x0, y0, z0), new Vector3d(x1, y1, z1));
    }

    private static void place(IdealizedBeam beam, IBeamSection section, Material material, String prefix,
            OrientAxis axis) {
        beam.setSection(section);
        beam.setMaterial(material);
        beam.setMeshCollectorPrefix(prefix);
        beam.setOrientationByVector(new Vector3d(0, 1, 0), axis, false, false);
    }

    private static void printSections() {
        System.out.println("Beam sections");
        String format = "  %-12s %-7s %s%n";
        System.out.printf(format, "name", "type", "dimensions");
        for (IBeamSection s : Host.sections()) {
            System.out.printf(format, s.name(), s.type(), dimensions(s));
        }
        System.out.println();
    }

    private static String dimensions(IBeamSection s) {
        if (s instanceof BeamSectionBar b) return dims("w", b.w(), "h", b.h());
        if (s instanceof BeamSectionBox b) return dims("w", b.w(), "h", b.h(), "ttb", b.ttb(), "tss", b.tss());
        if (s instanceof BeamSectionChan c) return dims("w", c.w(), "h", c.h(), "tw", c.tw(), "tf", c.tf());
        if (s instanceof BeamSectionHexa x) return dims("ws", x.ws(), "w", x.w(), "h", x.h());
        if (s instanceof BeamSectionI i) {
            return dims("h", i.h(), "wbf", i.wbf(), "wtf", i.wtf(), "tw", i.tw(), "tbf", i.tbf(), "ttf", i.ttf());
        }
        if (s instanceof BeamSectionL l) return dims("lv", l.lv(), "lh", l.lh(), "th", l.th(), "tv", l.tv());
        if (s instanceof BeamSectionRod r) return dims("r", r.r());
        if (s instanceof BeamSectionT t) return dims("w", t.w(), "h", t.h(), "tf", t.tf(), "tw", t.tw());
        if (s instanceof BeamSectionTube t) return dims("ro", t.ro(), "ri", t.ri());
        if (s instanceof BeamSectionSketch k) {
            return "sketch '" + k.sketch().name() + "', bounding box centre " + point(k.originBoundingBoxCenterOffset());
        }
        return "";
    }

    private static String dims(Object... namesAndValues) {
        StringBuilder text = new StringBuilder();
        for (int i = 0; i < namesAndValues.length; i += 2) {
            if (i > 0) text.append("  ");
            text.append(namesAndValues[i]).append('=').append(number((Double) namesAndValues[i + 1]));
        }
        return text.toString();
    }

    private static void printBeams() {
        System.out.println("Idealized beams");
        String format = "  %-13s %-11s %-5s %-4s %-13s %-13s %-11s %s%n";
        System.out.printf(format, "curve", "section", "mat.", "pfx", "offset start", "offset end", "x-offsets",
                "orientation");
        for (IdealizedBeam b : Host.beams()) {
            IdealizedBeam.OrientationByVectorData o = b.getOrientationByVector();
            String orientation = vector(o.orientvect.x, o.orientvect.y, o.orientvect.z) + " " + o.orientaxis
                    + (o.flipy ? " flip y" : "") + (o.flipz ? " flip z" : "");
            System.out.printf(format, b.curve().name(), b.section() == null ? "-" : b.section().name(),
                    b.material() == null ? "-" : b.material().name(), b.meshCollectorPrefix(),
                    point(b.offsetStart()), point(b.offsetEnd()),
                    number(b.xoffsetStart()) + "/" + number(b.xoffsetEnd()), orientation);
        }
        System.out.println();
    }

    private static void showRefusal(IdealizedBeamManager manager) {
        System.out.println("A refused input");
        int before = count();
        try {
            manager.addBeamSectionRod("Rod -5", -5);
            System.out.println("  not refused?");
        } catch (VelkException e) {
            System.out.println("  manager.addBeamSectionRod(\"Rod -5\", -5) threw " + e);
        }
        System.out.println("  sections before: " + before + ", after: " + count()
                + ", getSection(\"Rod -5\") = " + manager.getSection("Rod -5"));
    }

    private static int count() {
        int n = 0;
        for (IBeamSection ignored : Host.sections()) n++;
        return n;
    }

    private static String point(Point2d p) {
        return "(" + number(p.x) + ", " + number(p.y) + ")";
    }

    private static String vector(double x, double y, double z) {
        return "(" + number(x) + ", " + number(y) + ", " + number(z) + ")";
    }

    private static String number(double v) {
        return v == Math.rint(v) ? String.format(Locale.ROOT, "%.0f", v) : String.format(Locale.ROOT, "%s", v);
    }
}
