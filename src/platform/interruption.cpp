/*
 * Turns signals that would end the process into a number in one shared flag, and can later end the
 * process by such a signal after all. The handler only stores the number; ordinary code polls it
 * and throws from there, since an exception must not leave a signal handler. NoteInterruptSignals
 * has to run first, as until then a signal still takes its old action.
 */
#include "platform/interruption.h"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

namespace net_tree {

namespace {

// The first signal counts; the handler runs with the others blocked, so it is never nested.
extern "C" void HandleInterruptSignal(int signal_number) { NoteInterruption(signal_number); }

bool IsIgnored(int signal_number) {
  // A null new action makes sigaction only report the present one; a failed query counts as not
  // ignored.
  struct sigaction current {};
  return ::sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

Interruption::Interruption(int signal_number)
    : signal_number_(signal_number), description_("interrupted by " + SignalName(signal_number)) {}

void NoteInterruptSignals() {
  struct sigaction note {};
  note.sa_handler = HandleInterruptSignal;
  sigemptyset(&note.sa_mask);
  // With the whole set blocked, no second handler can come between the test and the store in
  // NoteInterruption on that thread.
  for (const int signal_number : kInterruptSignals) sigaddset(&note.sa_mask, signal_number);
  note.sa_flags = 0;  // no SA_RESTART: a blocked call returns EINTR and sees the note
  for (const int signal_number : kInterruptSignals) {
    if (!IsIgnored(signal_number)) ::sigaction(signal_number, &note, nullptr);
  }
}

void interruption_detail::ThrowInterruption(int signal_number) {
  throw Interruption(signal_number);
}

void NoteInterruption(int signal_number) {
  if (interruption_detail::noted_signal == 0) interruption_detail::noted_signal = signal_number;
}

std::string SignalName(int signal_number) {
  switch (signal_number) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    case SIGQUIT:
      return "SIGQUIT";
    case SIGUSR1:
      return "SIGUSR1";
    case SIGUSR2:
      return "SIGUSR2";
    case SIGALRM:
      return "SIGALRM";
    case SIGVTALRM:
      return "SIGVTALRM";
    case SIGPROF:
      return "SIGPROF";
    case SIGXCPU:
      return "SIGXCPU";
    default:
      return "signal " + std::to_string(signal_number);
  }
}

void EndBySignal(int signal_number) {
  struct rlimit core_size {};
  if (::getrlimit(RLIMIT_CORE, &core_size) == 0) {
    core_size.rlim_cur = 0;
    ::setrlimit(RLIMIT_CORE, &core_size);
  }
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  ::sigaction(signal_number, &default_action, nullptr);
  // Unblocked only after the default action is back, or a pending signal would run the old
  // handler. Left blocked, SIGHUP would stay pending and the process would exit with 128 + 1 =
  // 129.
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  ::sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  (void)::raise(signal_number);
  // Only a signal whose default action is not to end the program comes back here.
  ::_exit(128 + signal_number);
}

}  // namespace net_tree
