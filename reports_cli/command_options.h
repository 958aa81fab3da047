#pragma once
// What the three commands share on the command line: the option parser, usage errors, the
// line that names a refused input, and the check that an output never replaces an input.

#include "reports_cli/command_line.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

namespace vqs {

// Parses the arguments after the command word. A help request prints the command's help and
// gives 0; a usage error is told and gives 2; otherwise none, and the parser holds the result.
std::optional<int> parseCommandLine(QCommandLineParser& parser, const QString& command,
                                    const QStringList& arguments, Console& console);

// Tells a usage error with the way to the help; 2.
int usageError(Console& console, const QString& command, const QString& text);

// "lumiquest COMMAND: PATH: REASON" on standard error.
void tellRefused(Console& console, const QString& command, const QString& path,
                 const QString& reason);

// A number option within [min, max], or none with `error` set.
std::optional<double> numberOption(const QCommandLineParser& parser, const QString& name,
                                   double min, double max, QString* error);

// True when `output` is one of the files in `inputs` (compared as the files they are, through
// links), so writing it would replace an input.
bool isOneOf(const QString& output, const QStringList& inputs);

// The file's path as it is written in messages: native separators.
QString shown(const QString& path);

}  // namespace vqs
