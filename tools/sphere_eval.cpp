// sphere-eval: runs the compute action on each line of standard input, as if
// the line were typed into the entry field and the compute button clicked.
//
//   sphere-eval [--separator C]
//
// Input is UTF-8, one entry per line; only LF ends a line. For each line it
// prints one line per box the click shows ("message\tTEXT" or "error\tTEXT",
// the error text as the error box shows it), then "state\tR\tV\tS" with the
// three variables in C's "%a" form. The variables live for the whole run.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>

#include "calc/sphere.h"
#include "platform/runtime/charset.h"
#include "platform/runtime/decimal_separator.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/fpu_environment.h"

namespace {

constexpr int kUsageError = 2;

// "%a" of the C locale, without going through the (locale-dependent) printf.
std::string HexFloat(double v) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::hex);
  std::string_view body(buf, static_cast<std::size_t>(end - buf));
  std::string out;
  if (body.front() == '-') {
    out += '-';
    body.remove_prefix(1);
  }
  return out + "0x" + std::string(body);
}

class PrintingBoxes : public calc::MessageBoxes {
 public:
  explicit PrintingBoxes(std::string& out) : out_(out) {}
  void ShowMessage(const runtime::Cp1250String& text) override { Print("message", text); }
  void ShowError(const runtime::Exception& e) { Print("error", runtime::ErrorDisplayText(e.Message())); }

 private:
  void Print(std::string_view kind, const runtime::Cp1250String& text) {
    out_.append(kind);
    out_ += '\t';
    out_ += runtime::Cp1250ToUtf8(text);
    out_ += '\n';
  }
  std::string& out_;
};

int Usage(const std::string& why) {
  std::cerr << "sphere-eval: " << why << "\nusage: sphere-eval [--separator C]\n";
  return kUsageError;
}

std::string ReadAll(std::FILE* in) {
  std::string all;
  char buf[1 << 16];
  std::size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, in)) > 0) all.append(buf, got);
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  runtime::SetFloatingPointEnvironment();
  char separator = 0;
  bool separatorGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--separator" && i + 1 < argc) {
      const runtime::Cp1250String c = runtime::Utf8ToCp1250(argv[++i]);
      if (c.size() != 1 || (c == "?" && std::string_view(argv[i]) != "?"))
        return Usage("the separator must be one character with a Windows-1250 form");
      separator = c[0];
      separatorGiven = true;
    } else {
      return Usage("unknown or incomplete option '" + std::string(arg) + "'");
    }
  }
  if (!separatorGiven) separator = runtime::UserDecimalSeparator();

  const std::string input = ReadAll(stdin);
  calc::SphereVariables vars;
  std::string out;
  PrintingBoxes boxes(out);
  std::size_t start = 0;
  while (start < input.size()) {
    std::size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    const std::string_view line(input.data() + start, end - start);
    start = end + 1;

    try {
      calc::ComputeSphere(runtime::Utf8ToCp1250(line), separator, vars, boxes);
    } catch (const runtime::Exception& e) {
      boxes.ShowError(e);
    }
    out += "state\t" + HexFloat(vars.Radius) + '\t' + HexFloat(vars.Volume) + '\t' + HexFloat(vars.Surface) + '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
    out.clear();
  }
  std::fflush(stdout);
  return 0;
}
