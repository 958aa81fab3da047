/*
 * Dispatches a command line to a report command by its first word, handling "help" itself, and
 * returns that command's exit status after flushing both streams.
 */
#include "reports_cli/command_line.h"

#include "reports_cli/help_texts.h"

namespace vqs {

bool isReportCommand(const QString& firstArgument) {
    return firstArgument == QLatin1String("print") || firstArgument == QLatin1String("grade") ||
           firstArgument == QLatin1String("history") || firstArgument == QLatin1String("help");
}

int runReportCommand(const QStringList& arguments, Console& console) {
    const QString command = arguments.value(0);
    const QStringList rest = arguments.mid(1);
    // An unknown or missing word keeps this status and prints nothing.
    int status = kUsageError;
    if (command == QLatin1String("print"))
        status = runPrintCommand(rest, console);
    else if (command == QLatin1String("grade"))
        status = runGradeCommand(rest, console);
    else if (command == QLatin1String("history"))
        status = runHistoryCommand(rest, console);
    else if (command == QLatin1String("help")) {
        const QString topic = rest.value(0);
        // Help takes at most one further word, which must be empty or a command word; "help help"
        // prints the overview, because helpText has no text of its own for "help".
        if (rest.size() <= 1 && (topic.isEmpty() || isReportCommand(topic))) {
            console.out << helpText(topic);
            status = kAllInputsUsed;
        } else {
            console.err << "lumiquest help: no help on \"" << rest.join(QLatin1Char(' ')) << "\"\n";
        }
    }
    // Flushed here so everything written reaches the terminal before the status is returned.
    console.out.flush();
    console.err.flush();
    return status;
}

}  // namespace vqs
