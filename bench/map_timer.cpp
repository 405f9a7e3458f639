// map_timer PROGRAM: starts PROGRAM on $DISPLAY and prints, on one line, the
// milliseconds from exec to its first top-level window being mapped, the
// program's resident memory (kB) at that moment, and the processor time (ms)
// its threads then running had used (other work on the machine stretches it
// less than the first; a thread that ended before is not counted); then ends
// the program.
// Needs an X server without a window manager (the window maps on the root).
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// Nanoseconds on a processor, summed over the program's threads (-1 if the
// kernel keeps no scheduler statistics).
double ProcessorMs(pid_t pid) {
  double ns = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream schedstat(task.path() / "schedstat");
    if (!schedstat) continue;  // a thread that ended meanwhile
    double onCpu = 0;
    if (!(schedstat >> onCpu)) return -1;
    ns += onCpu;
  }
  return error ? -1 : ns / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: map_timer PROGRAM [ARG...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "map_timer: no X display\n");
    return 1;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execv(argv[1], argv + 1);
    _exit(127);
  }
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify) break;
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const long rss = ResidentKb(child);
  const double cpu = ProcessorMs(child);
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  std::printf("%.2f %ld %.2f\n", ms, rss, cpu);
  XCloseDisplay(display);
  return 0;
}
