/*
 * Holds each command's help as one raw string literal and picks it by the command word; any other
 * word, including an empty one, gets the overview. Callers print the chosen text unchanged, so
 * each literal is the whole help output. The texts describe behaviour implemented elsewhere:
 * changing a text changes no behaviour, and changing a command's options or results needs its text
 * changed too.
 */
#include "reports_cli/help_texts.h"

namespace vqs {
namespace {

// The exit statuses described here are the values of kAllInputsUsed, kInputsRefused and
// kUsageError, and must stay in step with them.
const char* const kOverview = R"(Usage: lumiquest                     start the window
       lumiquest print REPORT.txt... [--out DIR]
       lumiquest grade REPORT.txt... [--json]
       lumiquest history FOLDER [--serial SN] [--csv FILE] [--plot FILE.png]
       lumiquest COMMAND --help

The commands read report files (VQSREPORT_<serial>_<name>_<date>.txt) without the window and
without a display; none of them talks to a probe or a monitor.

Exit status: 0 every input was used, 1 some input was refused (named on standard error with
the reason; the others are still done), 2 usage error.
)";

// The naming rule, the replacement rule and the --out option described here are text only; nothing
// in this file applies them.
const char* const kPrint = R"(Usage: lumiquest print REPORT.txt... [--out DIR]

Writes the six-page PDF report of each report file, the document the window's "Print" and
"Export PDF" make: named VQSREPORT_<serial>_<name>_<date>.pdf (characters other than letters,
digits, '_', '-' and '.' left out), with the same pages and document information. The PDF goes
into DIR, or beside its report file; a PDF of that name is replaced, an input never.
The path of every PDF written is printed on standard output.

Options:
  --out DIR    the folder the PDFs go to; it must exist
  -h, --help   this help

Examples:
  lumiquest print /srv/reports/VQSREPORT_SN1042_Studio-A_10.12.2026.txt
  lumiquest print --out /srv/pdf /srv/reports/VQSREPORT_*.txt
)";

// The top-level JSON keys "reports" and "refused" named here are the ones runGradeCommand writes.
const char* const kGrade = R"(Usage: lumiquest grade REPORT.txt... [--json]

Grades each report as the window does: the grey-scale text ("Grade 1: ..%  2: ..%  3: ..%
Out: ..%") and the EBU colour text ("In: ..%  Out: ..%"), the grade of every grey patch, In or
Out of every EBU colour with its deviation in u', v' and luminance, the measured gamma of the
grey steps against the report's target gamma, and for a DICOM run the deviation of every step
from the Greyscale Standard Display Function (band: target +-5 %).

Options:
  --json       one JSON document on standard output: {"reports": [...], "refused": [...]}
  -h, --help   this help

Examples:
  lumiquest grade VQSREPORT_SN1042_Studio-A_10.12.2026.txt
  lumiquest grade --json /srv/reports/VQSREPORT_*.txt > grades.json
)";

// The defaults, limits and date formats written here are text; nothing in this file reads or
// applies them.
const char* const kHistory = R"(Usage: lumiquest history FOLDER [options]

Lists every monitor of the report folder with its reports in date order. Per report: the white
luminance (Grey19 - White, cd/m2) and its change, the white point u', v' and its distance du'v'
from the first report of the monitor (the baseline), the gamma (mean of the grey steps) and its
change, and the grading percentages (grade 1, 2, 3 of the grey scale, EBU colours In). A report
is flagged "luminance", "white" or "grade" when its white luminance moved more than the limit,
its white point moved more than the limit, or a grading percentage fell, since the baseline.
Dates are read in the user's short date format (then yyyy-MM-dd, dd.MM.yyyy, dd.MM.yy); a
report whose date cannot be read is listed with the reason and placed by its file time.

Options:
  --serial SN                   only the monitor(s) with this serial number
  --csv FILE                    also write the table as CSV (one line per report)
  --plot FILE.png               also draw white luminance and grading per monitor (first 40)
  --max-luminance-change PCT    luminance limit in percent (default 10)
  --max-white-shift DUV         white point limit in u'v' (default 0.005)
  --date-format FORMAT          read dates in this format first (e.g. MM/dd/yyyy)
  -h, --help                    this help

Examples:
  lumiquest history /srv/reports
  lumiquest history /srv/reports --serial SN1042 --plot SN1042.png
  lumiquest history /srv/reports --csv /srv/qc/history.csv --max-luminance-change 5
)";

}  // namespace

// An exact, case-sensitive match, so "Print" gets the overview; fromUtf8 decodes the literals as
// UTF-8.
QString helpText(const QString& command) {
    if (command == QLatin1String("print")) return QString::fromUtf8(kPrint);
    if (command == QLatin1String("grade")) return QString::fromUtf8(kGrade);
    if (command == QLatin1String("history")) return QString::fromUtf8(kHistory);
    return QString::fromUtf8(kOverview);
}

}  // namespace vqs
