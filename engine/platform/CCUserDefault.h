// Local settings: typed values under text keys, kept in an XML file under
// the writable root. Every set writes the file (aside, checked, synced, then
// renamed), so a value set is never lost to a crash, and a save that fails
// (a full disk) keeps the previous file and logs one line. A file that does
// not parse as settings is renamed to "<file>.unreadable" (one log line) and
// the settings start empty. Main thread only.
#pragma once

#include <map>
#include <string>

#include "ccMacros.h"

NS_CC_BEGIN

class CCUserDefault {
public:
    static CCUserDefault* sharedUserDefault();
    // Drops the in-memory copy; the next use reads the file again.
    static void purgeSharedUserDefault();
    static const std::string& getXMLFilePath();
    static bool isXMLFileExist();

    bool getBoolForKey(const char* key, bool defaultValue = false);
    int getIntegerForKey(const char* key, int defaultValue = 0);
    float getFloatForKey(const char* key, float defaultValue = 0.f);
    double getDoubleForKey(const char* key, double defaultValue = 0.0);
    std::string getStringForKey(const char* key, const std::string& defaultValue = "");

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);
    void flush();

private:
    CCUserDefault();
    bool lookup(const char* key, std::string* value) const;
    void store(const char* key, const std::string& value);
    void load();
    static void keepAside(const std::string& path, const char* why);

    std::map<std::string, std::string> m_values;
};

NS_CC_END
