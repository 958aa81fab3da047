/*
 * Helpers the commands share. They parse the arguments into a parser the caller has already given
 * its own options, print usage errors and refused inputs in one format, range-check number
 * options, and test whether an output path is an existing input file. Callers read the parser only
 * when parseCommandLine returns nothing, meaning the parse succeeded and no help was asked for.
 */
#include "reports_cli/command_options.h"

#include "reports_cli/help_texts.h"

#include <QDir>

#include <cmath>
#include <filesystem>
#include <system_error>

namespace vqs {

std::optional<int> parseCommandLine(QCommandLineParser& parser, const QString& command,
                                    const QStringList& arguments, Console& console) {
    // Makes "-json" mean "--json" rather than the short options j, s, o and n.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    // The parser takes the first entry as the program's name.
    if (!parser.parse(QStringList{QStringLiteral("lumiquest")} + arguments))
        return usageError(console, command, parser.errorText());
    // Help is honoured only after a successful parse, and the caller's other options and files are
    // then ignored.
    if (parser.isSet(QStringLiteral("help"))) {
        console.out << helpText(command);
        return kAllInputsUsed;
    }
    return std::nullopt;
}

int usageError(Console& console, const QString& command, const QString& text) {
    console.err << "lumiquest " << command << ": " << text << '\n'
                << "Try 'lumiquest " << command << " --help'.\n";
    return kUsageError;
}

void tellRefused(Console& console, const QString& command, const QString& path,
                 const QString& reason) {
    console.err << "lumiquest " << command << ": " << shown(path) << ": " << reason << '\n';
}

std::optional<double> numberOption(const QCommandLineParser& parser, const QString& name,
                                   double min, double max, QString* error) {
    const QString text = parser.value(name);
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < min || value > max) {
        *error = QStringLiteral("--%1 takes a number from %2 to %3, not \"%4\"")
                     .arg(name)
                     .arg(min)
                     .arg(max)
                     .arg(text);
        return std::nullopt;
    }
    return value;
}

bool isOneOf(const QString& output, const QStringList& inputs) {
    // The same file by device and inode: through links, hard links and other spellings.
    const std::filesystem::path out = output.toStdString();
    std::error_code error;
    // An output that does not exist yet cannot replace an input. The error_code overloads make any
    // filesystem failure count as "not the same file" instead of throwing.
    if (!std::filesystem::exists(out, error)) return false;
    for (const QString& input : inputs)
        if (std::filesystem::equivalent(out, input.toStdString(), error)) return true;
    return false;
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

}  // namespace vqs
