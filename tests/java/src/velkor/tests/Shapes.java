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
record Shapes(String shape, Sectiontype type, String implClass, String iface, List<String> dims) {
    static final List<Shapes> ALL = List.of(
            new Shapes("Bar", Sectiontype.BAR, "w", "h"),
            new Shapes("Box", Sectiontype.BOX, "w", "h", "ttb", "tss"),
            new Shapes("Chan", Sectiontype.CHAN, "w", "h", "tw", "tf"),
            new Shapes("Hexa", Sectiontype.HEXA, "ws", "w", "h"),
            new Shapes("I", Sectiontype.I, "h", "wbf", "wtf", "tw", "tbf", "ttf"),
            new Shapes("L", Sectiontype.L, "lv", "lh", "th", "tv"),
            new Shapes("Rod", Sectiontype.ROD, "r"),
            new Shapes("T", Sectiontype.T, "w", "h", "tf", "tw"),
            new Shapes("Tube", Sectiontype.TUBE, "ro", "ri"));

    Shapes(String shape, Sectiontype type, String... dims) {
        this(shape, type, "velkor.cadcaeprep.BeamSection" + shape + "_impl",
                "Velkor.CADCAEPrep.BeamSection" + shape, List.of(dims));
    }

    /** Distinct valid dimensions, decreasing so that a tube's inner radius is below its outer. */
    double[] values(double scale) {
        double[] v = new double[dims.size()];
        for (int i = 0; i < v.length; i++) v[i] = scale * (v.length - i) + 0.125 * (i + 1);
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
