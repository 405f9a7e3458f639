// sphere-eval run as a user would: text in on standard input, lines out.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ToolRun {
  int exitCode;
  std::string out;
  std::string err;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

using Args = std::vector<std::string>;

#ifdef _WIN32
// SPHERE_EVAL is the program's own path here; cmd.exe runs it.
constexpr char kSlash = '\\';

std::wstring Wide(const std::string& utf8) {
  std::wstring out(utf8.size(), L'\0');
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(),
                                    static_cast<int>(out.size()));
  out.resize(static_cast<std::size_t>(n > 0 ? n : 0));
  return out;
}

// The command line, each argument in double quotes (none holds one), run by
// cmd.exe, which strips one more pair of quotes around the whole.
int RunCommand(const std::string& program, const Args& args, const std::string& redirections) {
  std::string line = "\"\"" + program + "\"";
  for (const std::string& a : args) line += " \"" + a + "\"";
  line += " " + redirections + "\"";
  return _wsystem(Wide(line).c_str());
}
int ProcessId() { return _getpid(); }
#else
constexpr char kSlash = '/';

// The command line for the shell, each argument in single quotes.
int RunCommand(const std::string& program, const Args& args, const std::string& redirections) {
  std::string line = program;
  for (const std::string& a : args) {
    line += " '";
    for (const char c : a) line += c == '\'' ? std::string("'\\''") : std::string(1, c);
    line += "'";
  }
  const int status = std::system((line + " " + redirections).c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
int ProcessId() { return ::getpid(); }
#endif

// Runs sphere-eval with `args` and `input` on standard input; `env` (shell
// assignments, Linux only) before the command.
ToolRun RunTool(const Args& args, const std::string& input, const std::string& env = "") {
  // Named after this process, so that runs of the suite side by side never share files.
  const std::string base = ::testing::TempDir() + kSlash + "sphere_eval_" + std::to_string(ProcessId());
  const std::string in = base + "_in", out = base + "_out", err = base + "_err";
  std::ofstream(in, std::ios::binary) << input;
  const std::string program = env.empty() ? std::string(SPHERE_EVAL) : env + " " + SPHERE_EVAL;
  const int code = RunCommand(program, args, "<\"" + in + "\" >\"" + out + "\" 2>\"" + err + "\"");
  ToolRun run{code, ReadFile(out), ReadFile(err)};
  for (const std::string& file : {in, out, err}) std::remove(file.c_str());
  return run;
}

TEST(SphereEval, OneClickALine) {
  const ToolRun r = RunTool({"--separator", ","}, "1\n-3\nabc\n1e400\n0,5");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out,
            "message\tObjem koule je 4,18666666666667 metru krychlových.\n"
            "message\t Povrch koule je 12,56 metru čteverčních.\n"
            "state\t0x1p+0\t0x1.0bf258bf258bfp+2\t0x1.91eb851eb851fp+3\n"
            "message\tPoloměr koule musí být kladný! Chcete poloměr zadat znovu?\n"
            "state\t-0x1.8p+1\t-0x1.c428f5c28f5c3p+6\t0x1.c428f5c28f5c3p+6\n"
            "error\t'abc' is not a valid floating point value.\n"
            "state\t-0x1.8p+1\t-0x1.c428f5c28f5c3p+6\t0x1.c428f5c28f5c3p+6\n"
            "error\tFloating point overflow.\n"
            "state\t-0x1.8p+1\t-0x1.c428f5c28f5c3p+6\t0x1.c428f5c28f5c3p+6\n"
            "message\tObjem koule je 0,523333333333333 metru krychlových.\n"
            "message\t Povrch koule je 3,14 metru čteverčních.\n"
            "state\t0x1p-1\t0x1.0bf258bf258bfp-1\t0x1.91eb851eb851fp+1\n");
}

TEST(SphereEval, LinesEndOnlyAtLineFeed) {
  struct Row {
    const char* input;
    const char* out;
  };
  const Row rows[] = {
      {"", ""},
      {"\n", "error\t'' is not a valid floating point value.\nstate\t0x0p+0\t0x0p+0\t0x0p+0\n"},
      {"0\r\n", "error\t'0\\r' is not a valid floating point value.\nstate\t0x0p+0\t0x0p+0\t0x0p+0\n"},
      {"-0", "message\tPoloměr koule musí být kladný! Chcete poloměr zadat znovu?\nstate\t-0x0p+0\t-0x0p+0\t0x0p+0\n"},
      {"1e-324\n", "message\tPoloměr koule musí být kladný! Chcete poloměr zadat znovu?\nstate\t0x0p+0\t0x0p+0\t0x0p+0\n"},
      {"1e-320\n", "message\tObjem koule je 0 metru krychlových.\nmessage\t Povrch koule je 0 metru čteverčních.\n"
                   "state\t0x0.00000000007e8p-1022\t0x0p+0\t0x0p+0\n"},
      {"ěš\xFF\n", "error\t'ěš?' is not a valid floating point value.\nstate\t0x0p+0\t0x0p+0\t0x0p+0\n"},
      // Ctrl+Z is a character like any other, not the end of the input.
      {"\x1A\n-1\n", "error\t'\\x1A' is not a valid floating point value.\nstate\t0x0p+0\t0x0p+0\t0x0p+0\n"
                      "message\tPoloměr koule musí být kladný! Chcete poloměr zadat znovu?\n"
                      "state\t-0x1p+0\t-0x1.0bf258bf258bfp+2\t0x1.91eb851eb851fp+3\n"},
  };
  for (const Row& row : rows) EXPECT_EQ(RunTool({"--separator", "."}, row.input).out, row.out) << row.input;
}

// An echoed entry never carries a raw control character: each answer stays one line.
TEST(SphereEval, EchoedEntriesHaveTheirControlsEscaped) {
  struct Row {
    std::string input;
    std::string shown;
  };
  const Row rows[] = {
      {std::string("\0" "2.5\n", 5), "\\x002.5"},
      {std::string("2\0" "5\n", 4), "2\\x005"},
      {"1\r88\n", "1\\r88"},
      {"\x1B[2J\x1B[31m\n", "\\x1B[2J\\x1B[31m"},
      {"\t\v\f\x7F\n", "\\t\\x0B\\x0C\\x7F"},
      // A backslash is doubled: an escape and the same characters typed differ.
      {"ě\\x\n", "ě\\\\x"},
      {"1\t\n", "1\\t"},
      {"1\\t\n", "1\\\\t"},
      {"\\\\\\\n", "\\\\\\\\\\\\"},
      {"\\x00\n", "\\\\x00"},
  };
  for (const Row& r : rows) {
    const ToolRun run = RunTool({"--separator", "."}, r.input);
    EXPECT_EQ(run.out, "error\t'" + r.shown + "' is not a valid floating point value.\nstate\t0x0p+0\t0x0p+0\t0x0p+0\n")
        << testing::PrintToString(r.input);
  }
}

// What a consumer of the output does: the echo with its escapes undone.
std::string Unescape(const std::string& echo) {
  std::string entry;
  for (std::size_t i = 0; i < echo.size(); ++i) {
    if (echo[i] != '\\' || i + 1 == echo.size()) {
      entry += echo[i];
    } else if (echo[++i] == 't') {
      entry += '\t';
    } else if (echo[i] == 'r') {
      entry += '\r';
    } else if (echo[i] == 'x' && i + 2 < echo.size()) {
      entry += static_cast<char>(std::stoi(echo.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      entry += echo[i];  // the backslash's own escape, or one that is not
    }
  }
  return entry;
}

// Every echo reads back as the entry it came from: random entries of ASCII
// (no line feed) thick with backslashes, escapes' letters and controls.
TEST(SphereEval, EchoesReadBackAsTheirEntries) {
  std::mt19937 rng(25);
  const std::string pool = std::string("\\\\\\txr0A1\t\r\x7F\x1B\v") + std::string(1, '\0');
  std::vector<std::string> entries;
  std::string input;
  for (int i = 0; i < 300; ++i) {
    std::string entry(rng() % 12 + 1, ' ');
    for (char& c : entry) {
      const unsigned any = rng() % 128;
      c = rng() % 2 == 0 ? pool[rng() % pool.size()] : static_cast<char>(any == '\n' ? ' ' : any);
    }
    entries.push_back(entry);
    input += entry + "\n";
  }
  const ToolRun run = RunTool({"--separator", "."}, input);
  std::istringstream lines(run.out);
  std::size_t next = 0;
  const std::string before = "error\t'", after = "' is not a valid floating point value.";
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("state\t", 0) == 0) {
      ++next;
      continue;
    }
    if (line.rfind(before, 0) != 0) continue;  // an entry that happened to be a number
    ASSERT_LT(next, entries.size());
    ASSERT_GE(line.size(), before.size() + after.size()) << line;
    const std::string echo = line.substr(before.size(), line.size() - before.size() - after.size());
    EXPECT_EQ(Unescape(echo), entries[next]) << testing::PrintToString(entries[next]);
  }
  EXPECT_EQ(next, entries.size());
}

// With '?' as the separator only a typed '?' separates the decimals: a
// character without a Windows-1250 form shows as '?' but never is one.
TEST(SphereEval, OnlyATypedQuestionMarkIsTheSeparator) {
  struct Row {
    const char* input;
    const char* first;  // the first answer line
  };
  const Row rows[] = {
      {"2?5\n", "message\tObjem koule je 65?4166666666667 metru krychlových.\n"},
      {"2\xF0\x9F\x98\x80" "5\n", "error\t'2?5' is not a valid floating point value.\n"},
      {"2\xE2\x80\x8B" "5\n", "error\t'2?5' is not a valid floating point value.\n"},  // a zero-width space
      {"2\xFF" "5\n", "error\t'2?5' is not a valid floating point value.\n"},              // not UTF-8
      {"2\xD9\xAB" "5\n", "error\t'2?5' is not a valid floating point value.\n"},          // the Arabic decimal separator
      {"?\n", "message\tPoloměr koule musí být kladný! Chcete poloměr zadat znovu?\n"},
      {"\xF0\x9F\x98\x80\n", "error\t'?' is not a valid floating point value.\n"},
      {"2?5\xF0\x9F\x98\x80\n", "error\t'2?5?' is not a valid floating point value.\n"},
  };
  for (const Row& r : rows) {
    const std::string out = RunTool({"--separator", "?"}, r.input).out;
    EXPECT_EQ(out.substr(0, out.find('\n') + 1), r.first) << r.input;
  }
}

TEST(SphereEval, SeparatorFromOptionOrLocale) {
  const std::string point = "message\tObjem koule je 65.4166666666667 metru";
  const std::string comma = "message\tObjem koule je 65,4166666666667 metru";
  EXPECT_EQ(RunTool({"--separator", "."}, "2.5\n").out.rfind(point, 0), 0u);
#ifdef _WIN32
  EXPECT_EQ(RunTool({"--separator", ","}, "2,5\n").out.rfind(comma, 0), 0u);
  // The user's settings: the suite runs with LANG=cs_CZ.UTF-8, which Wine makes Czech ones.
  EXPECT_EQ(RunTool({}, "2,5\n").out.rfind(comma, 0), 0u);
  EXPECT_NE(RunTool({}, "2,5\n").out.find("state\t0x1.4p+1\t"), std::string::npos);
#else
  EXPECT_EQ(RunTool({"--separator", ","}, "2,5\n", "LC_ALL=C").out.rfind(comma, 0), 0u);
  EXPECT_EQ(RunTool({}, "2,5\n", "LC_ALL=cs_CZ.UTF-8").out.rfind(comma, 0), 0u);
  EXPECT_EQ(RunTool({}, "2.5\n", "LC_ALL=C").out.rfind(point, 0), 0u);
  // The state line is the C locale's "%a" whatever the user's locale.
  EXPECT_NE(RunTool({}, "2,5\n", "LC_ALL=cs_CZ.UTF-8").out.find("state\t0x1.4p+1\t"), std::string::npos);
#endif
}

TEST(SphereEval, BadOptionsExitWithTwo) {
  const Args rows[] = {{"--separator"}, {"--separator", "ab"}, {"--separator", "日"}, {"--bogus"}, {"x"},
                       // separators that would make entries ambiguous or invisible
                       {"--separator", "1"}, {"--separator", "0"}, {"--separator", "e"}, {"--separator", "E"},
                       {"--separator", "+"}, {"--separator", "-"}, {"--separator", " "}, {"--separator", "\t"},
                       {"--separator", "\001"}, {"--separator", "\177"},
                       // blanks that do not look like one
                       {"--separator", "\302\240"}, {"--separator", "\302\255"},
                       // no Windows-1250 form: U+066B, a zero-width space, U+2028, a right-to-left override, empty
                       {"--separator", "\331\253"}, {"--separator", "\342\200\213"}, {"--separator", "\342\200\250"},
                       {"--separator", "\342\200\256"}, {"--separator", ""},
                       // given twice
                       {"--separator", ",", "--separator", ","}, {"--separator", ",", "--separator", "."}};
  for (const Args& args : rows) {
    const std::string shown = args.empty() ? "" : args.back();
    const ToolRun r = RunTool(args, "1\n");
    EXPECT_EQ(r.exitCode, 2) << shown;
    EXPECT_EQ(r.out, "") << shown;
    EXPECT_NE(r.err.find("usage"), std::string::npos) << shown;
  }
  EXPECT_EQ(RunTool({"--separator", "ě"}, "2ě5\n").exitCode, 0);
  EXPECT_EQ(RunTool({"--separator", "?"}, "2?5\n").exitCode, 0);
}

#ifndef _WIN32
// Output that cannot be written and input that cannot be read are errors, not a quiet success.
TEST(SphereEval, InputAndOutputErrorsExitWithOne) {
  struct Row {
    const char* name;
    const char* redirections;
    const char* message;
  };
  const Row rows[] = {
      {"output to a full device", "<\"$IN\" >/dev/full", "sphere-eval: standard output: No space left on device\n"},
      {"output closed", "<\"$IN\" >&-", "sphere-eval: standard output: Bad file descriptor\n"},
      {"output closed, no input", "</dev/null >&-", "sphere-eval: standard output: Bad file descriptor\n"},
      {"input a directory", "</ >/dev/null", "sphere-eval: standard input: Is a directory\n"},
      {"input closed", "<&- >/dev/null", "sphere-eval: standard input: Bad file descriptor\n"},
  };
  const std::string dir = ::testing::TempDir();
  std::ofstream(dir + "/sphere_eval_io_in") << "1\nabc\n";
  for (const Row& r : rows) {
    const std::string err = dir + "/sphere_eval_io_err";
    const std::string cmd = "IN='" + dir + "/sphere_eval_io_in'; " SPHERE_EVAL " --separator , " +
                            std::string(r.redirections) + " 2>'" + err + "'";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << r.name << ": status " << status;
    EXPECT_EQ(ReadFile(err), r.message) << r.name;
  }
}

// Starts sphere-eval with ',' as its separator as a co-process: the test
// writes to toTool[1] and reads from fromTool[0] (the other ends are closed).
void StartCoProcess(int (&toTool)[2], int (&fromTool)[2], pid_t& pid) {
  ASSERT_EQ(::pipe(toTool), 0);
  ASSERT_EQ(::pipe(fromTool), 0);
  pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::dup2(toTool[0], 0);
    ::dup2(fromTool[1], 1);
    for (int fd : {toTool[0], toTool[1], fromTool[0], fromTool[1]}) ::close(fd);
    // Through the shell: the command may start with an emulator.
    ::execl("/bin/sh", "sh", "-c", "exec " SPHERE_EVAL " --separator ,", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(toTool[0]);
  ::close(fromTool[1]);
}

// Each answer is out before the next line is read: a co-process gets it at once.
TEST(SphereEval, AnswersEachLineBeforeReadingTheNext) {
  int toTool[2], fromTool[2];
  pid_t pid = -1;
  ASSERT_NO_FATAL_FAILURE(StartCoProcess(toTool, fromTool, pid));
  std::FILE* answers = ::fdopen(fromTool[0], "r");
  const auto readLine = [answers] {
    char buf[256];
    return std::fgets(buf, sizeof buf, answers) ? std::string(buf) : std::string("(end of output)");
  };
  ASSERT_EQ(::write(toTool[1], "abc\n", 4), 4);  // the input stays open: the tool must not wait for its end
  EXPECT_EQ(readLine(), "error\t'abc' is not a valid floating point value.\n");
  EXPECT_EQ(readLine(), "state\t0x0p+0\t0x0p+0\t0x0p+0\n");
  ASSERT_EQ(::write(toTool[1], "-1\n", 3), 3);
  EXPECT_EQ(readLine(), "message\tPoloměr koule musí být kladný! Chcete poloměr zadat znovu?\n");
  ::close(toTool[1]);
  std::fclose(answers);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status)) << status;
}

// A long line that comes in writes of a few bytes is put together whole, across
// the reader's blocks, and the line after it is its own.
TEST(SphereEval, ALineInSmallWrites) {
  int toTool[2], fromTool[2];
  pid_t pid = -1;
  ASSERT_NO_FATAL_FAILURE(StartCoProcess(toTool, fromTool, pid));
  std::string entry;
  for (int i = 0; entry.size() < 150'000; ++i) entry += std::to_string(i % 10) + (i % 997 == 0 ? "\\\t" : "");
  const std::string input = entry + "\n-1\n";
  std::mt19937 rng(6);
  for (std::size_t at = 0; at < input.size();) {
    const std::size_t n = std::min<std::size_t>(rng() % 7 + 1, input.size() - at);
    ASSERT_EQ(::write(toTool[1], input.data() + at, n), static_cast<ssize_t>(n));
    at += n;
  }
  ::close(toTool[1]);
  std::string out;
  char buf[65536];
  for (ssize_t n; (n = ::read(fromTool[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
  ::close(fromTool[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::string echo;
  for (const char c : entry) echo += c == '\\' ? "\\\\" : c == '\t' ? "\\t" : std::string(1, c);
  EXPECT_EQ(out, "error\t'" + echo + "' is not a valid floating point value.\nstate\t0x0p+0\t0x0p+0\t0x0p+0\n"
                 "message\tPoloměr koule musí být kladný! Chcete poloměr zadat znovu?\n"
                 "state\t-0x1p+0\t-0x1.0bf258bf258bfp+2\t0x1.91eb851eb851fp+3\n");
}

#endif

TEST(SphereEval, TenMegabyteLine) {
  std::string big(10u << 20, '7');
  const ToolRun r = RunTool({"--separator", ","}, big + "\n" + std::string(10u << 20, ' ') + "3\n");
  EXPECT_EQ(r.exitCode, 0);
  const std::string prefix = "error\t'" + big + "' is not a valid floating point value.\n";
  ASSERT_GE(r.out.size(), prefix.size());
  EXPECT_EQ(r.out.substr(0, prefix.size()), prefix);
  EXPECT_NE(r.out.find("message\tObjem koule je 113,04 metru krychlových.\n"), std::string::npos);
}

}  // namespace
