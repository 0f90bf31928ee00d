package velkor.tests;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.util.Arrays;
import java.util.List;
import velkor.cadcaeprep.IBeamSection;
import velkor.cadcaeprep.IBeamSection.Sectiontype;
import velkor.cadcaeprep.IdealizedBeamManager;

/**
 * The nine parametric shapes as data: interface, Java class, host interface name and the
 * dimensions in the order that add and edit take them. Calls go through reflection so that one
 * table row serves each shape.
 */
record Shapes(String shape, Sectiontype type, String implClass, String iface, List<String> dims, double[] sizes) {
    // Each shape's sizes describe a section: parts thinner than what holds them, a tube's inner
    // radius below its outer, a hexagon's ws < w < h.
    static final List<Shapes> ALL = List.of(
            new Shapes("Bar", Sectiontype.BAR, "w 2", "h 3"),
            new Shapes("Box", Sectiontype.BOX, "w 8", "h 6", "ttb 1", "tss 2"),
            new Shapes("Chan", Sectiontype.CHAN, "w 4", "h 8", "tw 1", "tf 2"),
            new Shapes("Hexa", Sectiontype.HEXA, "ws 2", "w 3.4", "h 4"),
            new Shapes("I", Sectiontype.I, "h 10", "wbf 6", "wtf 5", "tw 1", "tbf 2", "ttf 3"),
            new Shapes("L", Sectiontype.L, "lv 8", "lh 6", "th 1", "tv 2"),
            new Shapes("Rod", Sectiontype.ROD, "r 2"),
            new Shapes("T", Sectiontype.T, "w 6", "h 8", "tf 2", "tw 1"),
            new Shapes("Tube", Sectiontype.TUBE, "ro 4", "ri 3"));

    /** Each dimension given as its name and a size, "w 8". */
    Shapes(String shape, Sectiontype type, String... dims) {
        this(shape, type, "velkor.cadcaeprep.BeamSection" + shape + "_impl",
                "Velkor.CADCAEPrep.BeamSection" + shape,
                Arrays.stream(dims).map(d -> d.split(" ")[0]).toList(),
                Arrays.stream(dims).mapToDouble(d -> Double.parseDouble(d.split(" ")[1])).toArray());
    }

    /** Distinct dimensions that describe a section, the sizes scaled, each made distinct by a fraction. */
    double[] values(double scale) {
        double[] v = new double[dims.size()];
        for (int i = 0; i < v.length; i++) v[i] = scale * sizes[i] + 0.125 * (i + 1);
        return v;
    }

    Class<?> api() throws ClassNotFoundException {
        return Class.forName("velkor.cadcaeprep.BeamSection" + shape);
    }

    IBeamSection add(IdealizedBeamManager manager, String name, double... values) throws Exception {
        Class<?>[] types = new Class<?>[values.length + 1];
        Arrays.fill(types, double.class);
        types[0] = String.class;
        Object[] args = new Object[values.length + 1];
        args[0] = name;
        for (int i = 0; i < values.length; i++) args[i + 1] = values[i];
        return (IBeamSection) invoke(IdealizedBeamManager.class.getMethod("addBeamSection" + shape, types), manager,
                args);
    }

    void edit(IBeamSection section, double... values) throws Exception {
        Class<?>[] types = new Class<?>[values.length];
        Arrays.fill(types, double.class);
        Object[] args = Arrays.stream(values).boxed().toArray();
        invoke(api().getMethod("edit", types), section, args);
    }

    double get(IBeamSection section, String dim) throws Exception {
        return (Double) invoke(api().getMethod(dim), section);
    }

    double[] getAll(IBeamSection section) throws Exception {
        double[] v = new double[dims.size()];
        for (int i = 0; i < v.length; i++) v[i] = get(section, dims.get(i));
        return v;
    }

    /** Unwraps what the native method threw. */
    static Object invoke(Method method, Object target, Object... args) throws Exception {
        try {
            return method.invoke(target, args);
        } catch (InvocationTargetException e) {
            if (e.getCause() instanceof Exception x) throw x;
            throw e;
        }
    }

    @Override
    public String toString() {
        return shape;
    }
}
