// terminal_progress.cpp: the terminal progress bar.
#include "terminal_progress.h"

#include <algorithm>

#include "host_os.h"
#include "safe_text.h"
#include "text/utf8.h"

namespace cli {

namespace {
// Redraw at most this often; the last position is always drawn.
constexpr auto kRedrawInterval = std::chrono::milliseconds(50);
constexpr int kBarWidth = 30;
}  // namespace

// Whether the stream is a terminal is settled once here; when it is not, Draw and Clear do
// nothing.
TerminalProgress::TerminalProgress(std::FILE* stream)
    : m_Stream(stream), m_Enabled(IsTerminal(stream)) {}

// Takes the bar off the line even when the work ends early without Finish.
TerminalProgress::~TerminalProgress() { Clear(); }

void TerminalProgress::Create(const pshelp::String& caption, const pshelp::String& message,
                              void* /*owner*/) {
    // Nothing to draw until the range is known.
    m_Message = Shown(pshelp::text::Utf16ToUtf8(message.empty() ? caption : message));
    m_Lower = m_Upper = m_Position = 0;
}

void TerminalProgress::SetRange(int lower, int upper) {
    m_Lower = lower;
    m_Upper = upper;
    Draw(true);
}

void TerminalProgress::SetPosition(int position) {
    m_Position = position;
    Draw(position >= m_Upper);
}

void TerminalProgress::Destroy() { Finish(); }

void TerminalProgress::Start(const std::string& message, int total) {
    m_Message = Shown(message);
    m_Lower = 0;
    m_Upper = total;
    m_Position = 0;
    Draw(true);
}

void TerminalProgress::Step(int position) { SetPosition(position); }

void TerminalProgress::Finish() { Clear(); }

void TerminalProgress::Draw(bool force) {
    if (!m_Enabled) return;
    const auto now = std::chrono::steady_clock::now();
    // A bar not on screen is drawn at once, whatever the time since the last drawing.
    if (!force && m_Shown && now - m_LastDraw < kRedrawInterval) return;
    m_LastDraw = now;
    const int span = m_Upper - m_Lower;
    // The upper bound is kept at zero or more because std::clamp needs its bounds in order; a
    // reversed range thus shows 0/0.
    const int done = std::clamp(m_Position - m_Lower, 0, std::max(span, 0));
    // Multiplies in long long so that large counts do not overflow. 45 of 200 gives 45 * 30 / 200
    // = 6 marks, rounded down, and an empty range gives none.
    const int filled =
        span > 0 ? static_cast<int>(static_cast<long long>(done) * kBarWidth / span) : 0;
    const std::string bar = " [" + std::string(static_cast<std::size_t>(filled), '#') +
                            std::string(static_cast<std::size_t>(kBarWidth - filled), '-') + "] " +
                            std::to_string(done) + "/" + std::to_string(std::max(span, 0));
    // Keep to one line, or the carriage return cannot take the bar back: shorten the
    // message, a whole character at a time.
    const std::size_t width = static_cast<std::size_t>(std::max(TerminalColumns() - 1, 1));
    std::string message = m_Message;
    // Only the message is shortened; once it is empty the bar is printed even if it is wider than
    // the line.
    while (!message.empty() && pshelp::text::CountCodePoints(message) + bar.size() > width) {
        // Steps back over UTF-8 continuation bytes to the lead byte, so a two-byte character is
        // removed whole.
        std::size_t cut = message.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80) --cut;
        message.erase(cut);
    }
    // The closing escape sequence erases what a longer earlier line left to the right.
    std::fputs(("\r" + message + bar + "\x1b[K").c_str(), m_Stream);
    std::fflush(m_Stream);
    m_Shown = true;
}

void TerminalProgress::Clear() {
    // Makes repeated calls harmless, such as Finish followed by the destructor.
    if (!m_Enabled || !m_Shown) return;
    std::fputs("\r\x1b[K", m_Stream);
    std::fflush(m_Stream);
    m_Shown = false;
}

// The previous presenter is read before the new one is installed, so nested scopes restore in
// reverse order. The presenter is not owned and must outlive this object.
ScopedPresenter::ScopedPresenter(pshelp::ProgressPresenter* presenter)
    : m_Previous(pshelp::GetProgressPresenter()) {
    pshelp::SetProgressPresenter(presenter);
}

ScopedPresenter::~ScopedPresenter() { pshelp::SetProgressPresenter(m_Previous); }

}  // namespace cli
