// The local date and time (GetLocalTime), which tests can fix.
#pragma once

namespace host {

struct LocalTime {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

LocalTime GetLocalTime();
// Test control: while set, GetLocalTime answers the given moment.
void SetManualLocalTime(const LocalTime& moment);
void ClearManualLocalTime();

}  // namespace host
