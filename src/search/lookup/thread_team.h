// thread_team.h: a few threads kept for the length of one job (an index build), so that its
// steps that run in parallel do not each pay for starting threads again. Between steps a
// thread waits a little while awake, as the next step of a job follows soon, then sleeps.
//
//   ThreadTeam team(4);
//   team.Run(parts.size(), [&](std::size_t i) { Fill(parts[i]); });  // on up to 4 threads
//   team.Stop();  // the threads end on their own; the destructor waits for them
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pshelp {

class ThreadTeam {
  public:
    // A team of at most `size` threads, the caller's included; each is started by the first
    // Run that has a task for it, and fewer run when the system starts no more.
    explicit ThreadTeam(std::size_t size);
    // Stops the threads and waits for them to end.
    ~ThreadTeam();
    ThreadTeam(const ThreadTeam&) = delete;
    ThreadTeam& operator=(const ThreadTeam&) = delete;

    // Calls task(0) .. task(count - 1), each once, spread over the team's threads and this
    // one, and returns when all have returned; the first exception a task threw (by task
    // number) is thrown again here once all are done. Not to be called from a task. After
    // Stop, the tasks run on this thread alone.
    void Run(std::size_t count, const std::function<void(std::size_t)>& task);
    // Tells the threads to end, without waiting for them.
    void Stop();
    bool Stopped() const { return m_Ending.load(); }

  private:
    // A thread's loop; `seen` is the job before the one it was started for.
    void Serve(std::size_t seen);
    // Runs tasks of the current job until none is left to take.
    void TakeTasks(std::unique_lock<std::mutex>& lock);

    const std::size_t m_Size;
    std::mutex m_Lock;
    std::condition_variable m_Work;  // a job or the end
    std::condition_variable m_Done;  // the last task of a job returned
    const std::function<void(std::size_t)>* m_Task = nullptr;
    std::size_t m_Count = 0;                   // tasks of the current job
    std::size_t m_Next = 0;                    // the next task to take
    std::size_t m_Sleeping = 0;                // threads waiting on m_Work
    std::atomic<std::size_t> m_Unfinished{0};  // tasks of the current job not yet returned
    std::atomic<std::size_t> m_Job{0};         // counts jobs, so a thread sees a new one
    std::atomic<bool> m_Ending{false};
    std::vector<std::exception_ptr> m_Errors;
    std::vector<std::thread> m_Threads;
};

}  // namespace pshelp
