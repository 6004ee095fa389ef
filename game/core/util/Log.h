#pragma once
// A small in-memory debug log and a named stopwatch. Neither reaches the
// player. Main thread only (textForLog: any thread).

#include <sys/time.h>

#include <ctime>
#include <string>
#include <vector>

// Text read from files or replies, made fit for one log line: control bytes,
// DEL, C1 controls and bytes that are not UTF-8 become "\xNN", a backslash
// "\\", and past maxBytes of the text the rest is left out with a note of
// the whole size. A terminal that shows the log never sees an escape
// sequence or a line break that came from outside. Pure; any thread.
constexpr size_t kLogTextMax = 256;
std::string textForLog(const std::string& text, size_t maxBytes = kLogTextMax);

// Entry times and start times come from the device clock
// (core/util/DeviceTime.h). Entries are kept in order and never trimmed; each new entry is echoed to
// standard output when the echo flag is set; Write() dumps them all to
// "Log.txt" (in the working folder) when the write flag is set. Both flags
// start cleared.
class CLog {
public:
    enum Type { info = 0, error = 1, waring = 2 };

    struct Data {
        struct tm time;  // local time of the entry
        Type level;
        std::string text;
    };

    static CLog* GetInstance();
    virtual ~CLog() = default;

    // Adds an entry: the text formatted with printf rules, cut at 511 bytes.
    void Print(Type level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Writes every entry to "Log.txt" (truncating it) when the write flag is
    // set; nothing happens otherwise or when the file cannot be opened.
    void Write();
    void SetWriteFlag(bool on) { m_write = on; }
    void SetEchoFlag(bool on) { m_echo = on; }

    const std::vector<Data>& GetEntries() const { return m_entries; }
    const char* GetPath() const { return m_path; }
    // "level: [YYYY-MM-DD hh:mm:ss] text\n", at most maxLen (>= 1) bytes,
    // line end included.
    std::string FormatLine(const Data& entry, size_t maxLen) const;

private:
    CLog();

    std::vector<Data> m_entries;
    const char* m_path = "Log.txt";
    char m_levelNames[3][32];
    bool m_echo = false;
    bool m_write = false;
};

// A named start time; the panel base sets it around layout loading. The
// elapsed time is neither stored nor reported.
class StopWatch {
public:
    explicit StopWatch(const char* name);
    // Records the current time and keeps the name ("" for null).
    void start(const char* name);
    // The current time becomes the new start time.
    void end();

    const struct timeval& startTime() const { return m_start; }
    const std::string& name() const { return m_name; }

private:
    struct timeval m_start {};
    std::string m_name;
};
