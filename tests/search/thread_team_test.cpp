/*
 * Checks that a ThreadTeam spreads numbered tasks over its threads and that Run returns only when
 * they are done. The tasks write to atomics or to a slot of their own, and the test thread reads
 * the outcome after Run. One team takes several jobs in turn, also after a job that threw, and
 * Stop moves later jobs to the calling thread.
 */
#include "search/lookup/thread_team.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace pshelp {
namespace {

TEST(ThreadTeam, EveryTaskRunsOnce_JobAfterJob) {
    // The pairs cover a team of one, and fewer, as many and more tasks than threads.
    struct Case {
        std::size_t size;
        std::size_t count;
    } cases[] = {{1, 5}, {4, 1}, {4, 3}, {4, 4}, {4, 37}, {8, 2}};
    for (const Case& c : cases) {
        ThreadTeam team(c.size);
        for (int job = 0; job < 20; ++job) {
            std::vector<std::atomic<int>> runs(c.count);
            team.Run(c.count, [&](std::size_t i) { ++runs[i]; });
            for (std::size_t i = 0; i < c.count; ++i)
                ASSERT_EQ(runs[i].load(), 1) << c.size << " " << c.count << " " << job << " " << i;
        }
    }
}

TEST(ThreadTeam, TasksRunSideBySide) {
    // Each task waits for all the others to start: this returns only when four ran at once.
    ThreadTeam team(4);
    std::atomic<int> started{0};
    team.Run(4, [&](std::size_t) {
        ++started;
        while (started.load() < 4) std::this_thread::yield();
    });
    EXPECT_EQ(started.load(), 4);
}

TEST(ThreadTeam, FirstExceptionByTaskNumber_AfterAllTasks) {
    ThreadTeam team(4);
    std::atomic<int> finished{0};
    try {
        team.Run(6, [&](std::size_t i) {
            // Tasks 2 and 5 both throw, in no fixed order, yet Run must report task 2. The other
            // four still finish.
            if (i == 2 || i == 5) throw std::runtime_error("task " + std::to_string(i));
            ++finished;
        });
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "task 2");
    }
    EXPECT_EQ(finished.load(), 4);
    // The team still works.
    std::atomic<int> runs{0};
    team.Run(3, [&](std::size_t) { ++runs; });
    EXPECT_EQ(runs.load(), 3);
}

TEST(ThreadTeam, AfterStop_TasksRunOnTheCaller) {
    ThreadTeam team(4);
    team.Run(4, [](std::size_t) {});
    team.Stop();
    EXPECT_TRUE(team.Stopped());
    const std::thread::id caller = std::this_thread::get_id();
    // Each task fills only its own slot, so no lock is needed.
    std::vector<std::thread::id> ran(5);
    team.Run(5, [&](std::size_t i) { ran[i] = std::this_thread::get_id(); });
    for (const std::thread::id& id : ran) EXPECT_EQ(id, caller);
}

}  // namespace
}  // namespace pshelp
