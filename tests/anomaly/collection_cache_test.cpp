// The first _find_next calls of a collection class, from many threads
// released at once: each call gets its own argument back and the
// collection's own iterator, the interface is kept after one passed check,
// and every later call finds it without a lookup. The thread sanitizer build
// watches the cache for a torn or unordered read.
#include <barrier>
#include <thread>

#include "tests/native/own_process.hpp"
#include "tests/native/support.hpp"

namespace velkor::test {
namespace {

constexpr int kThreads = 16;

class FirstCallsAtOnce : public HostTest, public ::testing::WithParamInterface<const char*> {
protected:
    const Method& m() const { return Find(GetParam(), "_find_next"); }

    // One _find_next per thread, all released by one barrier.
    std::vector<jobject> Round(const std::vector<jobject>& arguments) {
        std::vector<jobject> results(arguments.size());
        std::barrier start(static_cast<std::ptrdiff_t>(arguments.size()));
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < arguments.size(); ++i)
            threads.emplace_back([&, i] {
                jvalue args[] = {L(arguments[i])};
                start.arrive_and_wait();
                results[i] = m().Call(env, self, args).l;
            });
        for (std::thread& thread : threads) thread.join();
        return results;
    }

    static std::vector<jobject> Arguments() {
        std::vector<jobject> arguments;
        for (int i = 0; i < kThreads; ++i) {
            // Appended, not "a" + to_string(i): GCC 12 at -O3 warns falsely (-Wrestrict) on that.
            std::string name = "a";
            name += std::to_string(i);
            arguments.push_back(rec::Obj(name));
        }
        return arguments;
    }

    // Every step was handed the iterator of this collection's interface.
    void ExpectTheCollectionsIterator() {
        const std::string iterator = "iterator(" + m().Iface() + "))";
        std::size_t steps = 0;
        for (const rec::Call& call : rec::Calls()) {
            if (call.name != "CycleOverIterator") continue;
            ++steps;
            EXPECT_TRUE(call.text.ends_with(iterator)) << call.text;
        }
        EXPECT_EQ(steps, static_cast<std::size_t>(kThreads));
        EXPECT_EQ(rec::CountOf("ThrowVelkException"), 0u);
        EXPECT_EQ(rec::CountOf("HandleUnknownNativeException"), 0u);
    }
};

TEST_P(FirstCallsAtOnce, KeepOneCheckedInterfaceThatEveryLaterCallSees) {
    if (RanInAProcessOfItsOwn(Cached(m()))) return;

    std::vector<jobject> arguments = Arguments();
    EXPECT_EQ(Round(arguments), arguments);
    ExpectTheCollectionsIterator();
    // Racing first calls may each look up; every lookup is checked, and
    // nothing is used unchecked.
    const std::size_t lookups = rec::CountOf("GetJournalledInterface");
    EXPECT_GE(lookups, 1u);
    EXPECT_LE(lookups, static_cast<std::size_t>(kThreads));
    EXPECT_EQ(rec::CountOf(m().Iface() + "[0]"), lookups);
    EXPECT_EQ(rec::CountOf("CheckUniqueID"), lookups);

    Restart();
    arguments = Arguments();
    EXPECT_EQ(Round(arguments), arguments);
    ExpectTheCollectionsIterator();
    EXPECT_EQ(rec::CountOf("GetJournalledInterface"), 0u) << "a later call looked the interface up again";
    EXPECT_EQ(rec::CountOf("CheckUniqueID"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Collections, FirstCallsAtOnce,
                         ::testing::Values("IBeamSectionCollection_impl", "IdealizedBeamCollection_impl"),
                         [](const auto& info) {
                             const std::string cls = info.param;
                             return cls.substr(0, cls.size() - std::string("_impl").size());
                         });

}  // namespace
}  // namespace velkor::test
