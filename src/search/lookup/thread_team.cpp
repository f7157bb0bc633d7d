// thread_team.cpp: the threads of a ThreadTeam.
#include "search/lookup/thread_team.h"

#include <chrono>
#include <system_error>

namespace pshelp {

namespace {

// How long a thread stays awake after a job for the next one.
constexpr std::chrono::microseconds kAwake{1000};

}  // namespace

ThreadTeam::ThreadTeam(std::size_t size) : m_Size(size == 0 ? 1 : size) {}

ThreadTeam::~ThreadTeam() {
    Stop();
    for (std::thread& thread : m_Threads) thread.join();
}

void ThreadTeam::Stop() {
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Ending = true;
    }
    m_Work.notify_all();
}

void ThreadTeam::Run(std::size_t count, const std::function<void(std::size_t)>& task) {
    if (count == 0) return;
    std::unique_lock<std::mutex> lock(m_Lock);
    m_Task = &task;
    m_Count = count;
    m_Next = 0;
    m_Unfinished = count;
    m_Errors.assign(count, nullptr);
    const std::size_t job = m_Job.fetch_add(1) + 1;
    const std::size_t wanted = m_Ending ? 0 : (count < m_Size ? count : m_Size) - 1;
    if (m_Sleeping != 0 && count > 1) m_Work.notify_all();
    if (m_Threads.size() < wanted) {
        // Started without the lock, so that each new thread takes a task while the next one
        // is being started; only this thread changes the list.
        lock.unlock();
        while (m_Threads.size() < wanted) {
            try {
                m_Threads.emplace_back([this, job] { Serve(job - 1); });
            } catch (const std::system_error&) {
                break;  // the tasks run on the threads there are
            }
        }
        lock.lock();
    }
    TakeTasks(lock);
    // The last tasks end soon after this thread runs out of them: a wait awake first.
    if (m_Unfinished.load() != 0) {
        lock.unlock();
        const auto until = std::chrono::steady_clock::now() + kAwake;
        while (m_Unfinished.load() != 0 && std::chrono::steady_clock::now() < until) {
        }
        lock.lock();
    }
    m_Done.wait(lock, [this] { return m_Unfinished.load() == 0; });
    m_Task = nullptr;
    std::vector<std::exception_ptr> errors;
    errors.swap(m_Errors);
    lock.unlock();
    for (const std::exception_ptr& error : errors) {
        if (error) std::rethrow_exception(error);
    }
}

void ThreadTeam::TakeTasks(std::unique_lock<std::mutex>& lock) {
    while (m_Task != nullptr && m_Next < m_Count) {
        const std::size_t i = m_Next++;
        const std::function<void(std::size_t)>& task = *m_Task;
        lock.unlock();
        std::exception_ptr error;
        try {
            task(i);
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        if (error) m_Errors[i] = error;
        if (m_Unfinished.fetch_sub(1) == 1) m_Done.notify_all();
    }
}

void ThreadTeam::Serve(std::size_t seen) {
    for (;;) {
        // Awake for a while, then asleep until there is a job or the end.
        const auto until = std::chrono::steady_clock::now() + kAwake;
        while (m_Job.load() == seen && !m_Ending.load() &&
               std::chrono::steady_clock::now() < until) {
        }
        std::unique_lock<std::mutex> lock(m_Lock);
        ++m_Sleeping;
        m_Work.wait(lock, [&] { return m_Ending || (m_Job.load() != seen && m_Task != nullptr); });
        --m_Sleeping;
        if (m_Ending) return;
        seen = m_Job.load();
        TakeTasks(lock);
    }
}

}  // namespace pshelp
