#pragma once
// The --help texts of the report commands, with examples.

#include <QString>

namespace vqs {

// The command's help; an empty command gives the overview of all three.
QString helpText(const QString& command);

}  // namespace vqs
