/*
 * Turns the argument list into a CommandLine, one option at a time from left to right, and holds
 * the help text. Plain numbers go through ParseNumber and stages through ParseStageArgument, which
 * the scenario runner also uses for a scenario's "stage" field. Parsing stops at the first bad
 * argument, with the options before it already stored in the result. Only the form of a stage is
 * judged here; CheckStageArgument compares it with the tuning.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace app {
namespace {
// The whole text must be one number: std::from_chars stops at the first character it cannot use,
// so the end pointer is compared too. "12x", an empty text, a leading space or plus sign and a
// value too large for T all fail.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}
}  // namespace

bool ParseStageArgument(const std::string& text, CommandLine::StageTest& out) {
    size_t dot = text.find('.');
    if (dot == std::string::npos || dot == 0) return false;
    std::string minor = text.substr(dot + 1);
    // The suffix comes off before the number is read: "3.12L" splits into "3" and "12L", then
    // gives major 3, minor 12, legend true.
    bool legend = !minor.empty() && (minor.back() == 'L' || minor.back() == 'l');
    if (legend) minor.pop_back();
    CommandLine::StageTest parsed;
    parsed.legend = legend;
    // A bare "3." or "3.L" leaves no minor text, and "3.1.2" fails because "1.2" is not a whole
    // number.
    if (minor.empty() || !ParseNumber(text.substr(0, dot), parsed.major) || !ParseNumber(minor, parsed.minor)) return false;
    if (parsed.major < 0 || parsed.minor < 0) return false;
    // Written only once everything has passed, so a refused text leaves the caller's value alone.
    out = parsed;
    return true;
}

const char* Usage() {
    return "Usage: stagewalker [options]\n"
           "  --headless          run without a window or sound\n"
           "  --frames N          stop after N frames\n"
           "  --screenshot PATH   write a PNG of the last frame (works headless too)\n"
           "  --seed N            seed the random generator\n"
           "  --data-dir DIR      keep the save, settings and logs in DIR\n"
           "  --scene NAME        start in scene NAME instead of \"0.Splash\"\n"
           "  --stage M.N[L]      open \"2.InGame\" at minor stage N of major stage M (L: legend mode;\n"
           "                      major 0 is the tutorial stage, 0.N its step N)\n"
           "  --test NAME         play tests/scenarios/NAME.json headless and report (list: the\n"
           "                      scenarios; a path to a .json file runs that file)\n"
           "  --save-dump FILE    with --test: write the saved tables as JSON when it ends\n"
           "  --help              show this text\n";
}

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            // Moves the loop's own index, so the value is not read as an option on the next pass.
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--frames") {
            // Zero is accepted, and the optional keeps "--frames 0" apart from no limit at all.
            int64_t n = 0;
            if (!value(v)) return false;
            if (!ParseNumber(v, n) || n < 0) {
                error = "--frames needs a whole number >= 0, not '" + v + "'";
                return false;
            }
            out.frames = n;
        } else if (a == "--seed") {
            // The unsigned type makes ParseNumber refuse a minus sign, so no range check follows.
            uint64_t n = 0;
            if (!value(v)) return false;
            if (!ParseNumber(v, n)) {
                error = "--seed needs a whole number >= 0, not '" + v + "'";
                return false;
            }
            out.seed = n;
        } else if (a == "--screenshot") {
            if (!value(out.screenshot)) return false;
        } else if (a == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (a == "--test") {
            if (!value(out.test)) return false;
        } else if (a == "--save-dump") {
            if (!value(out.saveDump)) return false;
        } else if (a == "--scene") {
            if (!value(out.scene)) return false;
        } else if (a == "--stage") {
            if (!value(v)) return false;
            CommandLine::StageTest stage;
            if (!ParseStageArgument(v, stage)) {
                error = "--stage needs MAJOR.MINOR with an optional L (e.g. 3.12 or 3.12L), not '" + v + "'";
                return false;
            }
            out.stage = stage;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}

}  // namespace app
