#pragma once

#include <QString>

namespace kel {

// The words database template of a board type: P/KEL<family>/W<type>.MDB
// (for 4810ANS: P/KEL4810/W4810ANS.MDB).
QString DefaultDatabasePathFor(const QString& programFolder, const QString& computerType);

}  // namespace kel
