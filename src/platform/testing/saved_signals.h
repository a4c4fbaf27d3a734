// Test helper: the signal handling of this process, put back as it was when a test ends.
#pragma once

#include <array>
#include <csignal>
#include <cstddef>

#include "platform/interruption.h"

namespace net_tree {

/// Forgets a noted signal, so that a test starts without one.
inline void ForgetInterruption() { interruption_detail::noted_signal = 0; }

namespace saved_signals_detail {

constexpr std::size_t kCount = std::size(kInterruptSignals) + 2;

constexpr std::array<int, kCount> AllSignals() {
  std::array<int, kCount> signals{};
  std::size_t count = 0;
  for (const int signal_number : kInterruptSignals) signals[count++] = signal_number;
  signals[count++] = SIGPIPE;
  signals[count] = SIGXFSZ;
  return signals;
}

}  // namespace saved_signals_detail

/// Keeps the dispositions of the interrupt signals, SIGPIPE and SIGXFSZ and the signal mask, and
/// puts them back on destruction, forgetting a noted signal, so that what a test installs does
/// not reach the next one.
class SavedSignals {
 public:
  SavedSignals() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], nullptr, &actions_[i]);
    sigprocmask(SIG_SETMASK, nullptr, &mask_);
  }
  ~SavedSignals() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &actions_[i], nullptr);
    sigprocmask(SIG_SETMASK, &mask_, nullptr);
    ForgetInterruption();
  }
  SavedSignals(const SavedSignals&) = delete;
  SavedSignals& operator=(const SavedSignals&) = delete;

  static void Set(int signal_number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
  }

 private:
  static constexpr auto kSignals = saved_signals_detail::AllSignals();
  std::array<struct sigaction, kSignals.size()> actions_{};
  sigset_t mask_;
};

}  // namespace net_tree
