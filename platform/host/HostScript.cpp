// The host's script reader.
#include "host/HostScript.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

namespace {

// Accepts a word only if strtod uses it up and the result is finite: "0.5" passes, "5s", "inf" and
// "nan" do not. The range checks in parse() therefore never meet a NaN.
std::optional<double> number(const std::string& word) {
    if (word.empty())
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    if (*end != '\0' || !std::isfinite(value))
        return std::nullopt;
    return value;
}

const std::map<std::string, HostKey>& keyNames() {
    // "return" and "enter" are the same key, and "delete" removes forwards, unlike "backspace".
    // Names match by exact case.
    static const std::map<std::string, HostKey> names{{"return", HostKey::enter},
                                                      {"enter", HostKey::enter},
                                                      {"backspace", HostKey::backspace},
                                                      {"delete", HostKey::deleteForward},
                                                      {"tab", HostKey::tab},
                                                      {"left", HostKey::left},
                                                      {"right", HostKey::right},
                                                      {"up", HostKey::up},
                                                      {"down", HostKey::down},
                                                      {"home", HostKey::home},
                                                      {"end", HostKey::end},
                                                      {"selectall", HostKey::selectAll},
                                                      {"copy", HostKey::copy},
                                                      {"cut", HostKey::cut},
                                                      {"paste", HostKey::paste}};
    return names;
}

// Everything after the command word and one separating space, as typed.
std::string restOfLine(const std::string& line, const std::string& command) {
    // The command was read from this same line with only blanks before it, so the first match is
    // the command word itself and find cannot fail.
    std::size_t at = line.find(command);
    at += command.size();
    // Just one separator goes: "type  a" with two spaces yields " a", so a text can begin with a
    // blank.
    if (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        ++at;
    return line.substr(at);
}

// A wait step's rest of line split into what it waits for and its SECONDS (the last word, above zero).
std::optional<std::pair<std::string, double>> subjectAndLimit(const std::string& rest) {
    // Works from the end backwards, so the subject may hold blanks itself. For the rest "login ok"
    // 5 with its quotes and two trailing spaces, end is 11 (the 5), space is 10 and subjectEnd is
    // 9 (the closing quote), giving the quoted text and 5 seconds.
    std::size_t end = rest.find_last_not_of(" \t");
    if (end == std::string::npos)
        return std::nullopt;
    const std::size_t space = rest.find_last_of(" \t", end);
    if (space == std::string::npos)
        return std::nullopt;
    const auto seconds = number(rest.substr(space + 1, end - space));
    // Steps back over all the blanks between subject and seconds. It finds nothing when only
    // blanks stand before the number, and the step is then refused.
    const std::size_t subjectEnd = rest.find_last_not_of(" \t", space);
    if (!seconds || *seconds <= 0 || subjectEnd == std::string::npos)
        return std::nullopt;
    return std::pair{rest.substr(0, subjectEnd + 1), *seconds};
}

// Appends primitive actions for one script line straight to the caller's list, each stamped with
// that line's number so that a later report can name it. It holds the list by reference, so it
// must not outlive it.
struct LineReader {
    int line;
    std::vector<HostAction>& out;

    HostAction action(HostAction::Kind kind) const {
        HostAction a;
        a.kind = kind;
        a.line = line;
        return a;
    }
    void pause(double seconds) {
        HostAction a = action(HostAction::Kind::pause);
        a.seconds = seconds;
        out.push_back(a);
    }
    void finger(HostAction::Kind kind, CGPoint p) {
        HostAction a = action(kind);
        a.point = p;
        out.push_back(a);
    }
};

} // namespace

// Reads the text in one pass, turning each step into one or more actions. The first bad line ends
// the parse and drops the actions gathered so far, so a script is never played in part because of
// a typing error. An empty text gives an empty list.
Result<std::vector<HostAction>, HostScriptError> HostScript::parse(const std::string& text) {
    std::vector<HostAction> actions;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so the number matches the line in
        // the script file.
        ++lineNumber;
        // getline leaves the '\r' of a CRLF file on the line; kept, it would end up in typed texts
        // and file names.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::string command;
        // The word is read past leading blanks, so an indented '#' starts a comment too.
        if (!(words >> command) || command.front() == '#')
            continue;
        std::vector<std::string> args;
        for (std::string w; words >> w;)
            args.push_back(w);
        auto fail = [&](const std::string& message) {
            return failure(HostScriptError{lineNumber, message + ": " + line});
        };
        std::vector<double> values;
        bool numeric = true;
        // A word that is no number adds a 0 and clears numeric, so values stays as long as args.
        // Steps that take text never look at either, which is why a word here is not yet an error.
        for (const auto& a : args) {
            auto v = number(a);
            numeric = numeric && v.has_value();
            values.push_back(v.value_or(0));
        }
        LineReader r{lineNumber, actions};
        // Has to be tested before values is indexed: the checks below rely on || stopping at a
        // failed expect().
        auto expect = [&](std::size_t least, std::size_t most) {
            return numeric && values.size() >= least && values.size() <= most;
        };
        if (command == "tap") {
            if (!expect(2, 2))
                return fail("tap takes X Y");
            r.finger(HostAction::Kind::down, {values[0], values[1]});
            // The pause sits between the two finger actions, so the app gets time to run while the
            // finger is down.
            r.pause(kTapHold);
            r.finger(HostAction::Kind::up, {values[0], values[1]});
            r.pause(kAfterGesture);
        } else if (command == "doubletap") {
            if (!expect(2, 2))
                return fail("doubletap takes X Y");
            // Both taps in one turn of the host's loop: a slow frame between them cannot stretch the interval past
            // what a tap recogniser counts as one gesture.
            for (int tap = 0; tap < 2; ++tap) {
                r.finger(HostAction::Kind::down, {values[0], values[1]});
                r.finger(HostAction::Kind::up, {values[0], values[1]});
            }
            r.pause(kAfterGesture);
        } else if (command == "longpress") {
            // Zero seconds is allowed; only a negative time is refused.
            if (!expect(2, 3) || (values.size() == 3 && values[2] < 0))
                return fail("longpress takes X Y [SECONDS]");
            r.finger(HostAction::Kind::down, {values[0], values[1]});
            r.pause(values.size() == 3 ? values[2] : 1.0);
            r.finger(HostAction::Kind::up, {values[0], values[1]});
            r.pause(kAfterGesture);
        } else if (command == "drag") {
            if (!expect(4, 5) || (values.size() == 5 && values[4] < 0))
                return fail("drag takes X1 Y1 X2 Y2 [SECONDS]");
            const CGPoint from{values[0], values[1]}, to{values[2], values[3]};
            const double duration = values.size() == 5 ? values[4] : 0.3;
            r.finger(HostAction::Kind::down, from);
            // The pause comes before each move, so the pauses add up to the duration: 0.3 s makes
            // ten of 0.03 s. From (100, 400) to (100, 200) the first move goes to y = 380 and the
            // last, with k = 1, exactly to the end point, where the finger is then lifted.
            for (int i = 1; i <= kDragSteps; ++i) {
                r.pause(duration / kDragSteps);
                const double k = double(i) / kDragSteps;
                r.finger(HostAction::Kind::move, {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
            }
            r.finger(HostAction::Kind::up, to);
            r.pause(kAfterGesture);
        } else if (command == "scroll") {
            if (!expect(3, 4))
                return fail("scroll takes X Y DY [DX]");
            HostAction a = r.action(HostAction::Kind::wheel);
            a.point = {values[0], values[1]};
            // The script gives DY before DX, since most scrolls need only the vertical part.
            a.dy = values[2];
            a.dx = values.size() == 4 ? values[3] : 0;
            actions.push_back(a);
            r.pause(kAfterGesture);
        } else if (command == "type" || command == "compose") {
            HostAction a = r.action(command == "type" ? HostAction::Kind::text : HostAction::Kind::compose);
            a.text = restOfLine(line, command);
            // Only a text with nothing in it is refused: a step followed by two spaces still types
            // one space.
            if (a.text.empty())
                return fail(command + " takes a text");
            actions.push_back(a);
        } else if (command == "key") {
            // Any other count of words takes the same path as an unknown name, through end().
            auto found = args.size() == 1 ? keyNames().find(args[0]) : keyNames().end();
            if (found == keyNames().end())
                return fail("key takes one of return, backspace, delete, tab, left, right, up, down, home, end, "
                            "selectall, copy, cut, paste");
            HostAction a = r.action(HostAction::Kind::key);
            a.key = found->second;
            actions.push_back(a);
        } else if (command == "wait") {
            if (!expect(1, 1) || values[0] < 0)
                return fail("wait takes SECONDS");
            r.pause(values[0]);
        } else if (command == "waitcolor") {
            // Indexes values without a check of its own, so it may run only after expect(6, 6) has
            // passed.
            auto channel = [&](std::size_t i) { return values[i] >= 0 && values[i] <= 255; };
            if (!expect(6, 6) || !channel(2) || !channel(3) || !channel(4) || values[5] <= 0)
                return fail("waitcolor takes X Y R G B SECONDS");
            HostAction a = r.action(HostAction::Kind::waitColour);
            a.point = {values[0], values[1]};
            // The casts drop fractions before the channels are packed: 255 128 0 becomes 0xFF8000,
            // and 127.9 counts as 127.
            a.rgb = std::uint32_t(values[2]) << 16 | std::uint32_t(values[3]) << 8 | std::uint32_t(values[4]);
            a.seconds = values[5];
            actions.push_back(a);
        } else if (command == "waitlog") {
            auto parts = subjectAndLimit(restOfLine(line, command));
            // An empty string stands for a rest that did not split, so the length test below
            // refuses it and parts is not read when it holds nothing.
            const std::string quoted = parts ? parts->first : std::string();
            // Three characters are two quotes and at least one between them. Without the length
            // test a lone quote would pass as both the opening and the closing one.
            if (quoted.size() < 3 || quoted.front() != '"' || quoted.back() != '"')
                return fail("waitlog takes \"TEXT\" SECONDS");
            HostAction a = r.action(HostAction::Kind::waitLog);
            // Only the outer quotes are removed; quotes inside the text stay and need no escaping.
            a.text = quoted.substr(1, quoted.size() - 2);
            a.seconds = parts->second;
            actions.push_back(a);
        } else if (command == "waitfile") {
            auto parts = subjectAndLimit(restOfLine(line, command));
            if (!parts)
                return fail("waitfile takes PATH SECONDS");
            HostAction a = r.action(HostAction::Kind::waitFile);
            // The path may hold blanks. Unlike waitlog's text it is taken as it stands, so quotes
            // around it would become part of the name.
            a.text = parts->first;
            a.seconds = parts->second;
            actions.push_back(a);
        } else if (command == "waitstill") {
            if (!expect(1, 1) || values[0] <= 0)
                return fail("waitstill takes SECONDS");
            HostAction a = r.action(HostAction::Kind::waitStill);
            a.seconds = values[0];
            actions.push_back(a);
        } else if (command == "screenshot") {
            HostAction a = r.action(HostAction::Kind::screenshot);
            // Taken from the line rather than from args, so a file name keeps its blanks, trailing
            // ones included.
            a.text = restOfLine(line, command);
            // Tests args instead of the text, because a rest made only of blanks is not empty but
            // names no file.
            if (args.empty())
                return fail("screenshot takes FILE");
            actions.push_back(a);
        } else if (command == "memorywarning") {
            if (!args.empty())
                return fail("memorywarning takes nothing");
            actions.push_back(r.action(HostAction::Kind::memoryWarning));
        } else if (command == "memory") {
            if (args.empty())
                return fail("memory takes LABEL");
            HostAction a = r.action(HostAction::Kind::memory);
            a.text = restOfLine(line, command);
            actions.push_back(a);
        } else if (command == "quit") {
            if (!args.empty())
                return fail("quit takes nothing");
            // Does not end the parse: the lines after it are still read, and a mistake there still
            // refuses the script.
            actions.push_back(r.action(HostAction::Kind::quit));
        } else {
            return fail("unknown step '" + command + "'");
        }
    }
    return actions;
}
