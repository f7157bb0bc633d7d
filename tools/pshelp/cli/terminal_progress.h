// terminal_progress.h: a one-line progress bar on standard error, drawn only when standard
// error is a terminal. Serves as the engine's progress presenter during `pshelp search`
// and as the bar of `pshelp import-tree`.
//
//   cli::TerminalProgress bar(stderr);
//   cli::ScopedPresenter installed(&bar);   // the engine draws through it until scope end
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

#include "pshelp/Progress.h"

namespace cli {

class TerminalProgress : public pshelp::ProgressPresenter {
  public:
    explicit TerminalProgress(std::FILE* stream);
    ~TerminalProgress() override;

    void Create(const pshelp::String& caption, const pshelp::String& message, void* owner) override;
    void SetRange(int lower, int upper) override;
    void SetPosition(int position) override;
    void Destroy() override;

    // The same bar for the host's own work.
    void Start(const std::string& message, int total);
    void Step(int position);
    void Finish();

    bool Enabled() const { return m_Enabled; }

  private:
    void Draw(bool force);
    void Clear();

    std::FILE* m_Stream;
    bool m_Enabled;
    bool m_Shown = false;
    std::string m_Message;
    int m_Lower = 0;
    int m_Upper = 0;
    int m_Position = 0;
    std::chrono::steady_clock::time_point m_LastDraw;
};

// Installs a presenter in the engine for the lifetime of this object.
class ScopedPresenter {
  public:
    explicit ScopedPresenter(pshelp::ProgressPresenter* presenter);
    ~ScopedPresenter();
    ScopedPresenter(const ScopedPresenter&) = delete;
    ScopedPresenter& operator=(const ScopedPresenter&) = delete;

  private:
    pshelp::ProgressPresenter* m_Previous;
};

}  // namespace cli
