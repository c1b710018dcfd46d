// ScriptParser: a script's text, line by line, into commands; every error names file:line.
#include "app/ScriptParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <span>
#include <utility>

#include <fmt/format.h>

#include "platform/Decimal.h"

namespace depot {

namespace {

constexpr char kCommentMark = '#';
// A longer wait would run for years; it also keeps the frame count far from overflowing.
constexpr long long kMostWaitFrames = 10'000'000'000;
constexpr char kQuote = '"';

// The text is stored without its quotes, so the flag is what tells a quoted text from a bare word:
// numbers must be bare, object paths and times must be quoted.
struct Token {
    std::string text;
    bool quoted = false;
};

struct Tokens {
    std::vector<Token> tokens;
    std::string error;  // empty when the line reads
};

// Splits a line into words and quoted texts, up to a comment mark outside quotes.
Tokens Tokenize(std::string_view line) {
    Tokens result;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == kCommentMark) {
            break;
        } else if (c == kQuote) {
            const std::size_t end = line.find(kQuote, i + 1);
            // There is no escape sign: a quoted text runs to the next double quote and so cannot
            // hold one itself. A missing closing quote refuses the whole line, including the words
            // already split off.
            if (end == std::string_view::npos) {
                result.error = "unterminated quote";
                return result;
            }
            // Blanks and comment marks between the quotes are kept as they are, and an empty pair
            // of quotes still gives a token, with an empty text.
            result.tokens.push_back(Token{std::string(line.substr(i + 1, end - i - 1)), true});
            i = end + 1;
        } else {
            // A bare word also ends at a comment mark or a quote, without a blank before it: wait
            // 5#x gives wait and 5, and tap"A/B" gives tap and the quoted A/B. The character at i
            // is none of these marks, so the word has at least one character and the loop moves
            // on.
            const std::size_t end = line.find_first_of(" \t\r#\"", i);
            const std::size_t stop = end == std::string_view::npos ? line.size() : end;
            result.tokens.push_back(Token{std::string(line.substr(i, stop - i)), false});
            i = stop;
        }
    }
    return result;
}

std::optional<double> ParseNumber(const Token& token) {
    if (token.quoted) {
        return std::nullopt;
    }
    return ParseDecimal(token.text);
}

std::string Quoted(std::string_view text) {
    return fmt::format("\"{}\"", text);
}

// The words after a command's name.
using Arguments = std::span<const Token>;

// Each reader fills in its command from the arguments and returns what is wrong with them,
// or an empty text.
using CommandReader = std::string (*)(Arguments, ScriptCommand&);

// Returns an empty text when the count is exact. With too many arguments, the first one beyond the
// count is named: dump a b answers that dump takes a file and "b" is left over.
std::string ExpectCount(std::string_view name, Arguments arguments, std::size_t count,
                        std::string_view what) {
    if (arguments.size() < count) {
        return fmt::format("{} needs {}", name, what);
    }
    if (arguments.size() > count) {
        return fmt::format("{} takes {}; {} is left over", name, what,
                           Quoted(arguments[count].text));
    }
    return {};
}

// On failure `out` keeps its old value, and the returned text names the word that was refused.
std::string ReadNumber(const Token& token, double& out) {
    const std::optional<double> value = ParseNumber(token);
    if (!value) {
        return fmt::format("{} is not a number", Quoted(token.text));
    }
    out = *value;
    return {};
}

std::string ReadSeed(Arguments arguments, ScriptCommand& command) {
    command.kind = ScriptCommand::Kind::seed;
    std::string error = ExpectCount("seed", arguments, 1, "a whole number");
    if (!error.empty()) {
        return error;
    }
    const std::string& text = arguments[0].text;
    const char* last = text.data() + text.size();
    const auto [end, errc] = std::from_chars(text.data(), last, command.seed);
    // from_chars stops at the first character that does not fit, so the end must be checked too:
    // 12x reads as 12 but leaves the x and is refused. A number too large for the field comes back
    // as an error code.
    if (arguments[0].quoted || text.empty() || errc != std::errc{} || end != last) {
        return fmt::format("seed needs a whole number from 0 to 18446744073709551615, not {}",
                           Quoted(text));
    }
    return {};
}

std::string ReadNow(Arguments arguments, ScriptCommand& command) {
    command.kind = ScriptCommand::Kind::now;
    std::optional<LocalDateTime> time;
    // The quotes are needed because the time holds a blank and would otherwise split into two
    // words. A wrong count, a bare word and a text that does not parse all leave `time` empty and
    // share one message.
    if (arguments.size() == 1 && arguments[0].quoted) {
        time = LocalDateTime::Parse(arguments[0].text);
    }
    if (!time) {
        return "now needs a time in double quotes, as \"2024-03-01 09:00:00\"";
    }
    command.time = *time;
    return {};
}

std::string ReadFrameCount(const Token& token, ScriptCommand& command) {
    command.kind = ScriptCommand::Kind::waitFrames;
    const char* first = token.text.data();
    const char* last = first + token.text.size();
    const auto [end, errc] = std::from_chars(first, last, command.frames);
    // The whole word must be used up, so 1.5 is refused at its point. A count too large for the
    // field fails here as well, through the error code, and gets this message and not the one
    // about the limit.
    if (token.quoted || errc != std::errc{} || end != last || command.frames < 0) {
        return fmt::format("{} is not a whole number of frames", Quoted(token.text));
    }
    if (command.frames > kMostWaitFrames) {
        return fmt::format("wait takes at most {} frames", kMostWaitFrames);
    }
    return {};
}

std::string ReadWait(Arguments arguments, ScriptCommand& command) {
    // The bare second word picks the form: wait 60 frames counts frames, as PlayRecorder writes
    // it, while wait 1.5 counts seconds. Another second word falls through to the seconds form,
    // where ExpectCount reports it as left over.
    if (arguments.size() == 2 && arguments[1].text == "frames" && !arguments[1].quoted) {
        return ReadFrameCount(arguments[0], command);
    }
    command.kind = ScriptCommand::Kind::wait;
    std::string error = ExpectCount("wait", arguments, 1, "a number of seconds");
    if (error.empty()) {
        error = ReadNumber(arguments[0], command.seconds);
    }
    // Each check runs only while `error` is empty, so the first problem found is the one reported.
    if (error.empty() && command.seconds < 0) {
        error = "wait needs seconds of 0 or more";
    }
    return error;
}

std::string ReadJoystick(Arguments arguments, ScriptCommand& command) {
    command.kind = ScriptCommand::Kind::joystick;
    double horizontal = 0;
    double vertical = 0;
    std::string error = ExpectCount("joystick", arguments, 2, "two axes, H and V");
    if (error.empty()) {
        error = ReadNumber(arguments[0], horizontal);
    }
    if (error.empty()) {
        error = ReadNumber(arguments[1], vertical);
    }
    // The range is tested on the doubles, before they are narrowed: 1.00000001 is refused although
    // it would round to 1 as a float. The recorder writes each axis as the double equal to its
    // float, so the casts below give back the same bits, a negative zero included.
    if (error.empty() && (std::abs(horizontal) > 1 || std::abs(vertical) > 1)) {
        error = "joystick axes go from -1 to 1";
    }
    command.horizontal = static_cast<float>(horizontal);
    command.vertical = static_cast<float>(vertical);
    return error;
}

// A command whose one word picks what it does: finger down|up, sound on|off.
struct Choice {
    std::string_view word;
    ScriptCommand::Kind kind;
};

// Shared by finger and sound. The command's kind is set only by a match, since the word itself
// decides it; a quoted word matches nothing and ends in the message below.
std::string ReadChoice(std::string_view name, std::span<const Choice> choices,
                       std::string_view what, Arguments arguments, ScriptCommand& command) {
    std::string error = ExpectCount(name, arguments, 1, what);
    if (!error.empty()) {
        return error;
    }
    const Token& word = arguments[0];
    for (const Choice& choice : choices) {
        if (word.text == choice.word && !word.quoted) {
            command.kind = choice.kind;
            return {};
        }
    }
    return fmt::format("{} needs {}, not {}", name, what, Quoted(word.text));
}

std::string ReadFinger(Arguments arguments, ScriptCommand& command) {
    static constexpr Choice kStates[] = {{"down", ScriptCommand::Kind::fingerDown},
                                         {"up", ScriptCommand::Kind::fingerUp}};
    return ReadChoice("finger", kStates, "down or up", arguments, command);
}

std::string ReadObjectPath(std::string_view name, Arguments arguments, ScriptCommand& command) {
    if (arguments.size() != 1 || !arguments[0].quoted) {
        // A wrong number of arguments gets the message of ExpectCount. A single bare word passes
        // that count, so the line below has to supply the text about the missing quotes. Whether
        // an object has that path is not checked here.
        std::string error = ExpectCount(name, arguments, 1, "an object path in double quotes");
        return error.empty() ? fmt::format("{} needs an object path in double quotes", name)
                             : error;
    }
    command.argument = arguments[0].text;
    return {};
}

std::string ReadGoTo(Arguments arguments, ScriptCommand& command) {
    command.kind = ScriptCommand::Kind::goTo;
    return ReadObjectPath("goto", arguments, command);
}

std::string ReadTap(Arguments arguments, ScriptCommand& command) {
    command.kind = ScriptCommand::Kind::tap;
    return ReadObjectPath("tap", arguments, command);
}

std::string ReadAd(Arguments arguments, ScriptCommand& command) {
    // The first three words are the ones PlayRecorder writes for how a shown ad ends; it does not
    // write nofill.
    static constexpr std::pair<std::string_view, ScriptedAd> kEndings[] = {
        {"complete", ScriptedAd::complete},
        {"close", ScriptedAd::close},
        {"fail", ScriptedAd::fail},
        {"nofill", ScriptedAd::noFill}};
    command.kind = ScriptCommand::Kind::ad;
    std::string error = ExpectCount("ad", arguments, 1, "complete, close, fail or nofill");
    if (!error.empty()) {
        return error;
    }
    for (const auto& [text, ending] : kEndings) {
        if (arguments[0].text == text) {
            command.ad = ending;
            return {};
        }
    }
    return fmt::format("ad needs complete, close, fail or nofill, not {}",
                       Quoted(arguments[0].text));
}

std::string ReadClose(Arguments arguments, ScriptCommand& command) {
    command.kind = ScriptCommand::Kind::closeAd;
    // The one bare word ad is required, so that close alone or with another word is an error and
    // not taken for closing an ad.
    const bool closesAnAd =
        arguments.size() == 1 && arguments[0].text == "ad" && !arguments[0].quoted;
    return closesAnAd ? std::string() : "close needs ad (close ad)";
}

std::string ReadPause(Arguments arguments, ScriptCommand& command) {
    command.kind = ScriptCommand::Kind::pause;
    return arguments.empty() ? std::string() : "pause takes nothing";
}

std::string ReadResume(Arguments arguments, ScriptCommand& command) {
    command.kind = ScriptCommand::Kind::resume;
    return arguments.empty() ? std::string() : "resume takes nothing";
}

std::string ReadSound(Arguments arguments, ScriptCommand& command) {
    static constexpr Choice kChoices[] = {{"on", ScriptCommand::Kind::soundOn},
                                          {"off", ScriptCommand::Kind::soundOff}};
    return ReadChoice("sound", kChoices, "on or off", arguments, command);
}

std::string ReadDump(Arguments arguments, ScriptCommand& command) {
    command.kind = ScriptCommand::Kind::dump;
    std::string error = ExpectCount("dump", arguments, 1, "a file");
    if (error.empty()) {
        // The file name may be bare or quoted. Quotes are needed when it holds a blank or a
        // comment mark, which would otherwise end the word.
        command.argument = arguments[0].text;
    }
    return error;
}

// ParseLine looks a line's first word up here and calls the reader beside it. A new command needs
// an entry as well as a reader, or its lines are refused as unknown; the order does not matter, as
// the names differ.
constexpr std::pair<std::string_view, CommandReader> kCommands[] = {
    {"seed", ReadSeed},         {"now", ReadNow},       {"wait", ReadWait},
    {"joystick", ReadJoystick}, {"finger", ReadFinger}, {"goto", ReadGoTo},
    {"tap", ReadTap},           {"ad", ReadAd},         {"close", ReadClose},
    {"pause", ReadPause},       {"resume", ReadResume}, {"sound", ReadSound},
    {"dump", ReadDump}};

// One line's command, or the reason it is not one.
struct ParsedLine {
    std::optional<ScriptCommand> command;  // empty for a blank or comment line
    std::string error;
};

// Gives one of three results: a command, an error, or neither for a line with nothing on it.
// Callers must therefore test both members.
ParsedLine ParseLine(std::string_view line, int lineNumber) {
    const Tokens split = Tokenize(line);
    if (!split.error.empty()) {
        return {std::nullopt, split.error};
    }
    if (split.tokens.empty()) {
        return {};
    }
    const Token& name = split.tokens.front();
    // A view into `split`, which outlives the call of the reader. Readers copy the texts they
    // keep, so the command does not depend on the tokens afterwards. The tokens are not empty
    // here, so dropping the first is valid.
    const Arguments arguments = Arguments(split.tokens).subspan(1);
    for (const auto& [known, read] : kCommands) {
        // A quoted name is not a command: "wait" 5 is refused as unknown.
        if (name.text != known || name.quoted) {
            continue;
        }
        ScriptCommand command;
        command.line = lineNumber;
        std::string error = read(arguments, command);
        if (!error.empty()) {
            // The command may be half filled at this point, as readers set its kind before they
            // check the arguments; it is dropped here.
            return {std::nullopt, std::move(error)};
        }
        return {std::move(command), {}};
    }
    return {std::nullopt, fmt::format("unknown command {}", Quoted(name.text))};
}

// Parse uses the same test to keep these lines out of the command list, which is what lets a now
// line follow a seed line: the list is still empty then.
bool IsStartLine(const ScriptCommand& command) {
    return command.kind == ScriptCommand::Kind::seed || command.kind == ScriptCommand::Kind::now;
}

// Keeps a seed or now line in `runStart`; what is wrong with its place, or an empty text.
std::string TakeStartLine(const ScriptCommand& command, bool beforeOtherCommands,
                          ScriptStart& runStart) {
    if (!IsStartLine(command)) {
        return {};
    }
    const std::string_view name = command.kind == ScriptCommand::Kind::seed ? "seed" : "now";
    // The place is checked before the repeat, so a second seed after a wait is told that it comes
    // too late, not that it is given twice.
    if (!beforeOtherCommands) {
        return fmt::format("{} must come before every other command", name);
    }
    const bool given = command.kind == ScriptCommand::Kind::seed ? runStart.seed.has_value()
                                                                 : runStart.now.has_value();
    if (given) {
        return fmt::format("{} is given twice", name);
    }
    if (command.kind == ScriptCommand::Kind::seed) {
        runStart.seed = command.seed;
    } else {
        runStart.now = command.time;
    }
    return {};
}

}  // namespace

ScriptParser::Parsed ScriptParser::Load(const std::filesystem::path& file) {
    const auto refuse = [&file](std::string_view problem) {
        return Parsed{std::nullopt, fmt::format("{}: {}", file.string(), problem)};
    };
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    // Directories, pipes and devices are refused before they are opened, since opening or reading
    // a pipe can block. A path that does not exist passes this test and is refused below, when it
    // fails to open.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        return refuse("is not a regular file");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return refuse("cannot be read");
    }
    // One byte more than allowed tells a file that is too large, even one that grows.
    std::string text(kLargestScriptBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the end and fail flags, which is the normal case here,
    // so only the bad flag counts as a read error. gcount then gives the length that was really
    // read.
    if (in.bad()) {
        return refuse("cannot be read");
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    // A file of exactly the limit passes; the extra byte is filled only when there is more.
    if (text.size() > kLargestScriptBytes) {
        return refuse(fmt::format("is larger than {} MB", kLargestScriptBytes / kBytesPerMegabyte));
    }
    return Parse(text, file.string());
}

// Stops at the first line with an error and returns no script then, so a caller does not get part
// of one. An empty text is a valid script without commands.
ScriptParser::Parsed ScriptParser::Parse(std::string_view text, std::string fileName) {
    Script script;
    int lineNumber = 0;
    std::size_t start = 0;
    // The start may equal the size, which makes the text after a last newline a line of its own:
    // "pause\n" has two lines, the second empty. The step past `end` then ends the loop. A
    // carriage return before the newline stays in the line, and Tokenize skips it as a blank.
    while (start <= text.size()) {
        // Without another newline find returns npos, the largest value, and min turns it into the
        // end of the text.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        ++lineNumber;
        ParsedLine parsed = ParseLine(text.substr(start, end - start), lineNumber);
        if (parsed.error.empty() && parsed.command) {
            // An empty command list means that only seed and now lines, blanks and comments came
            // before.
            parsed.error = TakeStartLine(*parsed.command, script.commands.empty(), script.start);
        }
        if (!parsed.error.empty()) {
            return {std::nullopt, fmt::format("{}:{}: {}", fileName, lineNumber, parsed.error)};
        }
        if (parsed.command && !IsStartLine(*parsed.command)) {
            script.commands.push_back(std::move(*parsed.command));
        }
        start = end + 1;
    }
    // Moved only after the loop, because the error messages in it still use the name.
    script.fileName = std::move(fileName);
    return {std::move(script), {}};
}

}  // namespace depot
