/*
 * Answers with the fixed moment while g_manual is set, otherwise with the system clock converted
 * to local time. The mutex keeps the flag and moment consistent between threads.
 */
#include "host/local_time.h"
#include <ctime>
#include <mutex>

namespace host {
namespace {
std::mutex g_mutex;
bool g_manual = false;
LocalTime g_moment;
}  // namespace

LocalTime GetLocalTime() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_manual) return g_moment;
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    LocalTime t;
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    return t;
}

void SetManualLocalTime(const LocalTime& moment) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_manual = true;
    g_moment = moment;
}

void ClearManualLocalTime() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_manual = false;
}

}  // namespace host
