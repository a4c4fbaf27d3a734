// The signals that stop a run (SIGINT, SIGTERM, SIGHUP and the others that would end the
// process): noted when they arrive, and acted on where the program waits for the sort command,
// for a writable output or a readable input, reads a block or a line, or finds a read or a write
// cut short, so that the run can close its files first.
#pragma once

#include <csignal>
#include <exception>
#include <string>

namespace net_tree {

/// The signals that stop a run: each one whose default action ends the process and that can be
/// caught, but SIGPIPE and SIGXFSZ, which the program ignores so that a closed pipe or a file
/// size limit is a failed write.
inline constexpr int kInterruptSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1,
                                            SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU};

/// Thrown where a wait notices a noted signal; the error trap ends the run, and the program
/// then ends by that signal.
class Interruption : public std::exception {
 public:
  explicit Interruption(int signal_number);

  int signal_number() const { return signal_number_; }
  /// "interrupted by SIGINT".
  const char* what() const noexcept override { return description_.c_str(); }

 private:
  int signal_number_;
  std::string description_;
};

/// From here on the signals of kInterruptSignals are noted instead of ending the program, without
/// SA_RESTART, so that a blocked wait or write returns. A signal that the program was started
/// with ignored (nohup, a background job) stays ignored.
void NoteInterruptSignals();

namespace interruption_detail {
// Written only by NoteInterruption, the signal handler's, and by the tests' ForgetInterruption.
inline volatile std::sig_atomic_t noted_signal = 0;
[[noreturn]] void ThrowInterruption(int signal_number);
}  // namespace interruption_detail

/// The first of the signals that arrived, or 0.
inline int NotedInterruption() { return interruption_detail::noted_signal; }

/// Throws Interruption when a signal was noted. Here in the header: the line reader asks
/// before every line.
inline void ThrowIfInterrupted() {
  if (const int signal_number = NotedInterruption(); signal_number != 0) {
    interruption_detail::ThrowInterruption(signal_number);
  }
}

/// What the signal handler does; tests call it to play a signal's arrival.
void NoteInterruption(int signal_number);

/// The name of a signal of kInterruptSignals ("SIGINT"), or "signal N" for another.
std::string SignalName(int signal_number);

/// Ends the program by `signal_number`, as if it had never been caught: its default action,
/// the signal unblocked, raised. No core file is left (SIGQUIT, SIGXCPU): the run has closed
/// its files, and its directory keeps only what the run left.
[[noreturn]] void EndBySignal(int signal_number);

}  // namespace net_tree
