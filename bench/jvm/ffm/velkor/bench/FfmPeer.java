package velkor.bench;

import static java.lang.foreign.ValueLayout.ADDRESS;
import static java.lang.foreign.ValueLayout.JAVA_DOUBLE;
import static java.lang.foreign.ValueLayout.JAVA_INT;

import java.lang.foreign.Arena;
import java.lang.foreign.FunctionDescriptor;
import java.lang.foreign.Linker;
import java.lang.foreign.MemorySegment;
import java.lang.foreign.SymbolLookup;
import java.lang.invoke.MethodHandle;
import java.nio.file.Path;
import java.util.function.DoubleSupplier;
import velkor.HostObject;
import velkor.VelkException;
import velkor.cadcaeprep.BeamSectionBar;

/**
 * {@code h} as an FFM user would reach the host: a downcall of the host's slot function at its
 * address, the host's handle made in Java from the tag, the status checked in Java. No guard, no
 * hand-over: on the host main thread only. Loaded by name, after the host has started; the JVM
 * runs with native access enabled, which is what its restricted methods ask for.
 */
@SuppressWarnings("restricted")
public final class FfmPeer {
    private static final MemorySegment INTERFACE;
    private static final MethodHandle READ_H;

    static {
        Linker linker = Linker.nativeLinker();
        SymbolLookup bench = SymbolLookup.libraryLookup(Path.of(System.getProperty("velkor.bench.native")), Arena.global());
        FunctionDescriptor pointer = FunctionDescriptor.of(ADDRESS);
        try {
            INTERFACE = (MemorySegment) linker.downcallHandle(bench.find("velkor_bench_bar_interface").orElseThrow(), pointer)
                    .invokeExact();
            MemorySegment slot = (MemorySegment) linker.downcallHandle(bench.find("velkor_bench_bar_h_slot").orElseThrow(),
                    pointer).invokeExact();
            READ_H = linker.downcallHandle(slot, FunctionDescriptor.of(JAVA_INT, ADDRESS, ADDRESS, ADDRESS));
        } catch (Throwable t) {
            throw new ExceptionInInitializerError(t);
        }
    }

    private FfmPeer() {}

    public static DoubleSupplier of(BeamSectionBar bar) {
        MemorySegment om = MemorySegment.ofAddress(Integer.toUnsignedLong(((HostObject) bar).tag()) << 4 | 0xA);
        MemorySegment out = Arena.ofAuto().allocate(JAVA_DOUBLE);
        return () -> h(om, out);
    }

    static double h(MemorySegment om, MemorySegment out) {
        int status;
        try {
            status = (int) READ_H.invokeExact(INTERFACE, om, out);
        } catch (Throwable t) {
            throw new IllegalStateException(t);
        }
        if (status != 0) throw new VelkException(status, "BeamSectionBar.h: refused by the host");
        return out.get(JAVA_DOUBLE, 0);
    }
}
