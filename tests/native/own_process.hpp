// The library caches each interface for the life of its process, so a test
// of a class's first call needs a process where that class was never looked
// up. Under ctest every test has a process of its own; run by hand, the
// binary starts itself again for each such test, so that it still tests
// every case or fails.
#pragma once

namespace velkor::test {

// False when the test is to run here, in a process that never looked the
// class up. True when it cannot: it has then run alone in a new process of
// this binary, whose verdict is this test's, or it fails here when even its
// own process had looked the class up.
bool RanInAProcessOfItsOwn(bool looked_up);

}  // namespace velkor::test
