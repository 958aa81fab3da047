#pragma once
// The report commands of the program: "lumiquest print|grade|history …". Each reads report
// files, writes its results atomically and never over an input, and tells on standard error
// which input it refused and why, going on with the others.

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace vqs {

struct Console {
    QTextStream& out;
    QTextStream& err;
};

// 0: every input was used; 1: some were refused (named on standard error); 2: usage error.
inline constexpr int kAllInputsUsed = 0;
inline constexpr int kInputsRefused = 1;
inline constexpr int kUsageError = 2;

// Whether the program's first argument names a report command rather than starting the window.
bool isReportCommand(const QString& firstArgument);

// `arguments` start with the command word. Needs a QGuiApplication (fonts, PDF writer).
int runReportCommand(const QStringList& arguments, Console& console);

// The commands, each with the arguments after its word.
int runPrintCommand(const QStringList& arguments, Console& console);
int runGradeCommand(const QStringList& arguments, Console& console);
int runHistoryCommand(const QStringList& arguments, Console& console);

}  // namespace vqs
