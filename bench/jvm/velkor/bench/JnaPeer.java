package velkor.bench;

import com.sun.jna.Memory;
import com.sun.jna.Native;
import com.sun.jna.NativeLibrary;
import com.sun.jna.Pointer;
import java.util.function.DoubleSupplier;
import velkor.HostObject;
import velkor.VelkException;
import velkor.cadcaeprep.BeamSectionBar;

/**
 * {@code h} as a JNA user would reach the host: a direct mapping of the host's slot function (JNA
 * binds by name, and the slot function is not exported, so through the bench library's symbol
 * that jumps to it), the host's handle made in Java from the tag, the status checked in Java.
 * No guard, no hand-over: on the host main thread only.
 */
final class JnaPeer {
    static {
        Native.register(JnaPeer.class, NativeLibrary.getInstance(System.getProperty("velkor.bench.native")));
    }

    private JnaPeer() {}

    static native Pointer velkor_bench_bar_interface();

    static native int velkor_bench_bar_h(Pointer iface, Pointer om, Pointer out);

    static DoubleSupplier of(BeamSectionBar bar) {
        Pointer iface = velkor_bench_bar_interface();
        Pointer om = new Pointer(Integer.toUnsignedLong(((HostObject) bar).tag()) << 4 | 0xA);
        Memory out = new Memory(Double.BYTES);
        return () -> {
            int status = velkor_bench_bar_h(iface, om, out);
            if (status != 0) throw new VelkException(status, "BeamSectionBar.h: refused by the host");
            return out.getDouble(0);
        };
    }
}
