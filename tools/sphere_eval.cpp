// sphere-eval: runs the compute action on each line of standard input, as if
// the line were typed into the entry field and the compute button clicked.
//
//   sphere-eval [--separator C]
//
// Input is UTF-8, one entry per line; only LF ends a line. For each line it
// prints one line per box the click shows ("message\tTEXT" or "error\tTEXT",
// the error's whole message with the full stop the error box adds), then "state\tR\tV\tS" with the
// three variables in C's "%a" form. The variables live for the whole run.
//
// An entry echoed in an error line has its control characters escaped ("\r",
// "\x00"), so that every answer line stays one line, and its backslashes
// doubled ("\\"), so that the echo reads back as the one entry it was.
//
// Each line's answer is written before the program waits for more input, so it
// can run as a co-process. It holds one line at a time (twice its length at
// most). A read or write error is a message on standard error and exit code
// 1; a bad option is exit code 2. A reader that goes away (`| head -1`) ends it
// by SIGPIPE, as any filter.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "calc/sphere.h"
#include "platform/runtime/arithmetic/fpu_environment.h"
#include "platform/runtime/system/decimal_separator.h"
#include "platform/runtime/text/charset.h"
#include "platform/runtime/text/exceptions.h"
#include "platform/runtime/text/terminal_text.h"
#include "tools/process_io.h"

namespace {

constexpr int kIoError = 1;
constexpr int kUsageError = 2;
constexpr std::size_t kBlock = 1 << 16;
// read() and write() take an unsigned int count on Windows: one call moves at most kMaxIo bytes.
#ifdef _WIN32
using IoCount = unsigned int;
#else
using IoCount = std::size_t;
#endif
constexpr std::size_t kMaxIo = std::size_t{1} << 30;

// A failed read or write of one of the standard streams.
class IoError : public std::runtime_error {
 public:
  IoError(const char* stream, int error) : std::runtime_error(std::string(stream) + ": " + std::strerror(error)) {}
};

// Standard output, buffered in blocks; every failure raises IoError.
class Output {
 public:
  Output() {
    struct stat st;
    if (::fstat(STDOUT_FILENO, &st) != 0) throw IoError("standard output", errno);
    toFile_ = S_ISREG(st.st_mode);
  }
  void Write(std::string_view s) {
    if (buffer_.size() + s.size() > kBlock) Flush();
    if (s.size() >= kBlock) {
      WriteAll(s);
    } else {
      buffer_.append(s);
    }
  }
  void Flush() {
    WriteAll(buffer_);
    buffer_.clear();
  }
  // Before waiting for input: what has been answered is seen now, unless it only goes to a file.
  void BeforeWaiting() {
    if (!toFile_) Flush();
  }

 private:
  static void WriteAll(std::string_view s) {
    while (!s.empty()) {
      const ssize_t n = ::write(STDOUT_FILENO, s.data(), static_cast<IoCount>(std::min(s.size(), kMaxIo)));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw IoError("standard output", errno);
      s.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  std::string buffer_;
  bool toFile_ = false;
};

// Standard input, line by line.
class LineReader {
 public:
  explicit LineReader(Output& out) : out_(out), block_(kBlock) {}

  // The next line without its LF; false once the input has ended. A last line
  // without an LF counts.
  bool Next(std::string& line) {
    for (;;) {
      const char* first = block_.data() + begin_;
      const char* last = block_.data() + end_;
      const char* lf = static_cast<const char*>(std::memchr(first, '\n', static_cast<std::size_t>(last - first)));
      if (lf != nullptr) {
        Take(line, {first, static_cast<std::size_t>(lf - first)});
        begin_ = static_cast<std::size_t>(lf - block_.data()) + 1;
        return true;
      }
      // A long line is kept in pieces until its end is found, then joined once.
      Keep({first, static_cast<std::size_t>(last - first)});
      begin_ = end_ = 0;
      if (!Fill()) {
        if (pieces_.empty()) return false;
        Take(line, {});
        return true;
      }
    }
  }

 private:
  // Appends to the pieces, each filled to kBlock before the next is started:
  // however small the reads that bring a line, its pieces hold it with one
  // partly filled block at most, not a string (and its heap block) per read.
  void Keep(std::string_view text) {
    while (!text.empty()) {
      if (pieces_.empty() || pieces_.back().size() == kBlock) {
        pieces_.emplace_back();
        pieces_.back().reserve(kBlock);
      }
      std::string& piece = pieces_.back();
      const std::size_t n = std::min(text.size(), kBlock - piece.size());
      piece.append(text.substr(0, n));
      text.remove_prefix(n);
    }
  }
  void Take(std::string& line, std::string_view tail) {
    std::size_t size = tail.size();
    for (const std::string& piece : pieces_) size += piece.size();
    if (size > line.capacity()) std::string().swap(line);  // no old and new buffer at once
    line.clear();
    line.reserve(size);
    for (const std::string& piece : pieces_) line += piece;
    line += tail;
    pieces_.clear();
  }
  bool Fill() {
    out_.BeforeWaiting();
    for (;;) {
      const ssize_t n = ::read(STDIN_FILENO, block_.data(), static_cast<IoCount>(block_.size()));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw IoError("standard input", errno);
      end_ = static_cast<std::size_t>(n);
      return n > 0;
    }
  }

  Output& out_;
  std::vector<char> block_;
  std::size_t begin_ = 0, end_ = 0;
  std::vector<std::string> pieces_;
};

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The UTF-8 form of each Windows-1250 byte, made once with the program's own
// conversion: every message holds a Czech letter, and a converter opened per
// line would cost more than the line's whole computation.
const std::array<std::string, 256>& Utf8OfCp1250() {
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t;
    for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = runtime::Cp1250ToUtf8(std::string(1, static_cast<char>(c)));
    return t;
  }();
  return table;
}

// Windows-1250 text to UTF-8 output.
void WriteCp1250(Output& out, std::string_view text) {
  if (IsAscii(text)) return out.Write(text);
  const auto& utf8 = Utf8OfCp1250();
  for (const char c : text) out.Write(utf8[static_cast<unsigned char>(c)]);
}

// How each Windows-1250 byte of an entry is echoed into an error line: a
// control character escaped ("\t", "\r", "\x1B"), so that a CR or a NUL
// cannot rewrite or cut the line, and the backslash doubled ("\\"), so that
// the echo reads back as one entry only; any other as its UTF-8 form. At most
// four bytes each, made once.
struct EchoForm {
  std::array<char, 4> bytes;
  std::size_t size;
};
const std::array<EchoForm, 256>& EchoForms() {
  static const std::array<EchoForm, 256> table = [] {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::array<EchoForm, 256> t{};
    for (std::size_t c = 0; c < 256; ++c) {
      EchoForm& f = t[c];
      if (c == '\t' || c == '\r' || c == '\\') {
        f = {{'\\', c == '\t' ? 't' : c == '\r' ? 'r' : '\\'}, 2};
      } else if (c < 0x20 || c == 0x7F) {
        f = {{'\\', 'x', kHex[c >> 4], kHex[c & 0xF]}, 4};
      } else {
        const std::string& utf8 = Utf8OfCp1250()[c];  // one to three bytes
        std::copy(utf8.begin(), utf8.end(), f.bytes.begin());
        f.size = utf8.size();
      }
    }
    return t;
  }();
  return table;
}

// An entry echoed into an error line, each byte by the table above: every
// character costs the same few steps, whatever its class.
void WriteEntry(Output& out, std::string_view text) {
  const auto& forms = EchoForms();
  std::array<char, 4096> chunk;
  std::size_t used = 0;
  for (const char c : text) {
    if (used > chunk.size() - 4) {
      out.Write({chunk.data(), used});
      used = 0;
    }
    const EchoForm& f = forms[static_cast<unsigned char>(c)];
    std::memcpy(chunk.data() + used, f.bytes.data(), 4);  // whole: the unused bytes are overwritten next
    used += f.size;
  }
  out.Write({chunk.data(), used});
}

// "%a" of the C locale, without going through the (locale-dependent) printf.
void WriteHexFloat(Output& out, double v) {
  char buf[64];
  char* p = buf;
  if (std::signbit(v)) *p++ = '-';
  *p++ = '0';
  *p++ = 'x';
  const auto [end, ec] = std::to_chars(p, buf + sizeof buf, std::fabs(v), std::chars_format::hex);
  out.Write({buf, static_cast<std::size_t>(end - buf)});
}

class PrintingBoxes : public calc::MessageBoxes {
 public:
  explicit PrintingBoxes(Output& out) : out_(out) {}
  void ShowMessage(const runtime::Cp1250String& text) override {
    out_.Write("message\t");
    WriteCp1250(out_, text);
    out_.Write("\n");
  }

 private:
  Output& out_;
};

// The error lines, as the error box shows them: the conversion error's text
// around the entry, and the overflow error's.
struct ErrorTexts {
  ErrorTexts() {
    const runtime::Cp1250String convert = runtime::ErrorDisplayText(runtime::EConvertError("").Message());
    convertBefore = convert.substr(0, 1);  // "'"
    convertAfter = convert.substr(1);      // "' is not a valid floating point value."
    overflow = runtime::ErrorDisplayText(runtime::EOverflow().Message());
  }
  runtime::Cp1250String convertBefore, convertAfter, overflow;
};

int Usage(const std::string& why) {
  std::cerr << "sphere-eval: " << why << "\nusage: sphere-eval [--separator C]\n";
  return kUsageError;
}

int Evaluate(char separator) {
  Output out;
  LineReader in(out);
  const ErrorTexts errors;
  calc::SphereVariables vars;
  PrintingBoxes boxes(out);
  std::string line;
  while (in.Next(line)) {
    // ASCII reads the same in both character sets; anything else is converted
    // where it lies, never held twice.
    if (!IsAscii(line)) runtime::Utf8ToCp1250InPlace(line);
    const std::string_view text = line;
    switch (calc::TryComputeSphere(text, separator, vars, boxes)) {
      case calc::SphereOutcome::Shown:
        break;
      case calc::SphereOutcome::NotANumber:
        out.Write("error\t");
        WriteCp1250(out, errors.convertBefore);
        WriteEntry(out, text);
        WriteCp1250(out, errors.convertAfter);
        out.Write("\n");
        break;
      case calc::SphereOutcome::Overflow:
        out.Write("error\t");
        WriteCp1250(out, errors.overflow);
        out.Write("\n");
        break;
    }
    out.Write("state\t");
    WriteHexFloat(out, vars.Radius);
    out.Write("\t");
    WriteHexFloat(out, vars.Volume);
    out.Write("\t");
    WriteHexFloat(out, vars.Surface);
    out.Write("\n");
  }
  out.Flush();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  runtime::SetFloatingPointEnvironment();
  tools::UseBinaryStandardStreams();
  char separator = 0;
  bool separatorGiven = false;
  const std::vector<std::string> args = tools::Utf8Arguments(argc, argv);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--separator" && i + 1 < args.size()) {
      if (separatorGiven) return Usage("--separator is given twice");
      const std::string& value = args[++i];
      const runtime::Cp1250String c = runtime::Utf8ToCp1250(value);
      if (c.size() != 1 || c[0] == runtime::kNoCp1250Form)
        return Usage("the separator must be one character with a Windows-1250 form");
      // The same check as for the regional settings' separator.
      if (!runtime::IsUsableDecimalSeparator(c[0]))
        return Usage("the separator cannot be a digit, a sign, 'e', 'E', a blank, an invisible or a control character");
      separator = c[0];
      separatorGiven = true;
    } else {
      return Usage("unknown or incomplete option '" + runtime::TerminalText(arg) + "'");
    }
  }
  if (!separatorGiven) separator = runtime::UserDecimalSeparator();

  try {
    return Evaluate(separator);
  } catch (const IoError& e) {
    std::cerr << "sphere-eval: " << e.what() << '\n';
    return kIoError;
  } catch (const std::bad_alloc&) {
    std::cerr << "sphere-eval: out of memory\n";
    return kIoError;
  }
}
