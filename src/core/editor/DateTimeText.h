#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

namespace kel {

// Where the current date and time come from; tests install a fixed clock.
using Clock = std::function<QDateTime()>;

// The system clock (local time).
QDateTime SystemNow();

// The date-and-time stamp of headings and of "Date and time ": day as two
// digits, the month's three-letter English name, the year's last two digits,
// two blanks and HH:MM in 24-hour form, e.g. "03 Mar 05  09:07".
QString DateTimeText(const QDateTime& when);

// The stamp for the clock's current time (the system clock when none is given).
QString DateTimeText(const Clock& clock = {});

}  // namespace kel
