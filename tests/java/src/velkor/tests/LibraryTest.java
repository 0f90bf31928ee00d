package velkor.tests;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.List;
import org.junit.jupiter.api.Test;
import velkor.host.HostControl;

/** What loading the library did. */
class LibraryTest extends HostTest {
    @Test
    void theLibraryRegisteredItsModuleOnce() {
        assertEquals(List.of("libvelkorjava_cadcaeprep"), HostControl.registeredModules());
    }
}
