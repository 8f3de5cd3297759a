// Names and makes dump files. Naming runs inside a signal handler, so the locale's month names and
// the zone's offset are taken beforehand and the calendar is worked out here.
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "Platform/MiniDump.h"

namespace Varnoth::Platform {

namespace {

constexpr std::size_t kMonthNameSize = 32;
constexpr int kMostCopies = 9999;  // " (2)" up to " (9999)"

// English names stand until PrepareDumpNaming replaces them; a month whose locale name is refused
// keeps its default.
char g_monthNames[12][kMonthNameSize] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Seconds east of UTC as of the PrepareDumpNaming call; before it, dump names are in UTC.
long g_utcOffsetSeconds = 0;

// Appends to a zero-terminated text in a buffer of `capacity`, cutting what does not fit.
class TextBuilder {
public:
  TextBuilder(char* buffer, std::size_t capacity) : m_buffer(buffer), m_capacity(capacity) {
    if (m_capacity > 0) m_buffer[0] = '\0';
  }
  // One byte is kept for the terminator: a capacity of 5 holds 4 characters.
  TextBuilder& Text(const char* text) {
    while (*text != '\0' && m_length + 1 < m_capacity) m_buffer[m_length++] = *text++;
    if (m_capacity > 0) m_buffer[m_length] = '\0';
    return *this;
  }
  // A number with at least `digits` digits.
  TextBuilder& Number(long value, int digits) {
    char text[24];
    int length = 0;
    // Negated as unsigned, because the lowest long has no positive counterpart.
    unsigned long rest = value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    // Digits come out lowest first and are reversed below: 7 with two digits gives '7', '0', then
    // "07".
    do {
      text[length++] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    } while (rest != 0 || length < digits);
    if (value < 0) text[length++] = '-';
    char reversed[24];
    for (int i = 0; i < length; ++i) reversed[i] = text[length - 1 - i];
    reversed[length] = '\0';
    return Text(reversed);
  }
  std::size_t Length() const { return m_length; }
  void CutTo(std::size_t length) {
    m_length = length;
    if (m_capacity > 0) m_buffer[m_length] = '\0';
  }

private:
  char* m_buffer;
  std::size_t m_capacity;
  std::size_t m_length = 0;
};

struct CivilTime {
  long year;
  int month;  // 1 to 12
  int day, hour, minute, second;
};

// The proleptic Gregorian calendar date of a count of days since 1 January 1970.
CivilTime CivilFromSeconds(long long seconds) {
  long long days = seconds / 86400;
  long long inDay = seconds % 86400;
  // Division rounds toward zero, so a time before 1970 is moved to the day before: -1 becomes day
  // -1, second 86399, which is 23:59:59 on 31 December 1969.
  if (inDay < 0) {
    inDay += 86400;
    --days;
  }
  // Counts from 1 March of year 0, so that a leap day falls at the end of its year. For 1 January
  // 1970, 719468 gives era 4, day 135080 of the era, year 369, day 306 and month index 10:
  // January, day 1, and 369 + 1600 + 1 = 1970.
  days += 719468;
  long long era = (days >= 0 ? days : days - 146096) / 146097;
  long long dayOfEra = days - era * 146097;
  long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  long long monthIndex = (5 * dayOfYear + 2) / 153;
  CivilTime civil{};
  civil.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  civil.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  civil.year = static_cast<long>(yearOfEra + era * 400 + (civil.month <= 2 ? 1 : 0));
  civil.hour = static_cast<int>(inDay / 3600);
  civil.minute = static_cast<int>(inDay % 3600 / 60);
  civil.second = static_cast<int>(inDay % 60);
  return civil;
}

// "Dumps/16.Dec.2026 05.42.39"
void WriteBaseName(TextBuilder& name, std::time_t when) {
  name.Text("Dumps/");
  // -1 is what std::time returns on failure.
  if (when == static_cast<std::time_t>(-1)) {
    name.Text("??.???.???? ??.??.???");
    return;
  }
  CivilTime civil = CivilFromSeconds(static_cast<long long>(when) + g_utcOffsetSeconds);
  name.Number(civil.day, 2).Text(".").Text(g_monthNames[civil.month - 1]).Text(".").Number(civil.year, 4);
  name.Text(" ").Number(civil.hour, 2).Text(".").Number(civil.minute, 2).Text(".").Number(civil.second, 2);
}

}  // namespace

// Call this in normal running, before a fault can occur: loading a locale is not allowed in a
// signal handler.
void PrepareDumpNaming() {
  // A separate locale object reads the user's month names and leaves the program's own locale
  // alone.
  locale_t user = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
  if (user != static_cast<locale_t>(0)) {
    for (int month = 0; month < 12; ++month) {
      const char* name = nl_langinfo_l(ABMON_1 + month, user);
      // A slash in a name would split the file name into folders.
      if (name == nullptr || name[0] == '\0' || std::strchr(name, '/') != nullptr) continue;
      std::strncpy(g_monthNames[month], name, kMonthNameSize - 1);
      g_monthNames[month][kMonthNameSize - 1] = '\0';
    }
    freelocale(user);
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) != nullptr) g_utcOffsetSeconds = local.tm_gmtoff;
}

bool CreateDumpFile(std::time_t when, char* path, std::size_t capacity) {
  TextBuilder name(path, capacity);
  WriteBaseName(name, when);
  std::size_t baseLength = name.Length();
  mkdir("Dumps", 0777);  // an existing folder is fine
  for (int copy = 1; copy <= kMostCopies; ++copy) {
    name.CutTo(baseLength);
    if (copy > 1) name.Text(" (").Number(copy, 1).Text(")");
    name.Text(".dmp");
    // O_EXCL makes the check and the creation one step, so two processes cannot take the same
    // name.
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) return close(fd) == 0;
    // Only a taken name is worth another number; a missing folder or a full disk would fail again.
    if (errno != EEXIST) break;
  }
  // On failure the path still holds the plain name, without a copy number.
  name.CutTo(baseLength);
  name.Text(".dmp");
  return false;
}

}  // namespace Varnoth::Platform
