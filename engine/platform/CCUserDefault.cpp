/*
 * Keeps the settings as an in-memory map from key to text, loaded from UserDefault.xml under the
 * writable path when the shared instance is first created. Every setter turns its value into text,
 * and each store rewrites the whole file through ccWriteFileReplacing, so after a successful save
 * the file matches the map. Getters convert the stored text back and answer the given default when
 * the key is null or absent. A file that exists but cannot be read is renamed aside rather than
 * overwritten.
 */
#include "CCUserDefault.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CCFileUtils.h"
#include "CCFileWrite.h"
#include "CCLog.h"

NS_CC_BEGIN

namespace {
CCUserDefault* g_userDefault = nullptr;
const char* kRoot = "userDefaultRoot";
const char* kItem = "item";
}  // namespace

CCUserDefault* CCUserDefault::sharedUserDefault() {
    if (!g_userDefault) g_userDefault = new CCUserDefault();
    return g_userDefault;
}

void CCUserDefault::purgeSharedUserDefault() {
    delete g_userDefault;
    g_userDefault = nullptr;
}

// Rebuilt on every call because the caches folder under the writable path can be changed; the
// static string only gives the returned reference a lifetime.
const std::string& CCUserDefault::getXMLFilePath() {
    static std::string path;
    path = CCFileUtils::sharedFileUtils()->getWritablePath() + "/UserDefault.xml";
    return path;
}

bool CCUserDefault::isXMLFileExist() { return CCFileUtils::sharedFileUtils()->isFileExist(getXMLFilePath()); }

CCUserDefault::CCUserDefault() { load(); }

void CCUserDefault::load() {
    const std::string path = getXMLFilePath();
    tinyxml2::XMLDocument doc;
    const tinyxml2::XMLError error = doc.LoadFile(path.c_str());
    // A missing file is a normal first start: nothing to load and nothing to keep aside.
    if (error == tinyxml2::XML_ERROR_FILE_NOT_FOUND) return;
    tinyxml2::XMLElement* root = error == tinyxml2::XML_SUCCESS ? doc.FirstChildElement(kRoot) : nullptr;
    if (!root) {
        keepAside(path, error == tinyxml2::XML_SUCCESS ? "has no settings element" : doc.ErrorStr());
        return;
    }
    // Items without a key are skipped, a repeated key keeps the last item's text, and an item with
    // no text reads as the empty string.
    for (auto* e = root->FirstChildElement(kItem); e; e = e->NextSiblingElement(kItem)) {
        const char* key = e->Attribute("key");
        if (!key) continue;
        m_values[key] = e->GetText() ? e->GetText() : "";
    }
}

// A file that cannot be read as settings is moved out of the way rather than
// overwritten by the next save, so whatever it still holds can be recovered.
void CCUserDefault::keepAside(const std::string& path, const char* why) {
    const std::string aside = path + ".unreadable";
    if (std::rename(path.c_str(), aside.c_str()) == 0)
        CCLog("CCUserDefault: %s cannot be read as settings (%s); kept as %s, starting with no settings",
              path.c_str(), why, aside.c_str());
    else
        CCLog("CCUserDefault: %s cannot be read as settings (%s) nor kept aside (%s); starting with no settings",
              path.c_str(), why, std::strerror(errno));
}

bool CCUserDefault::lookup(const char* key, std::string* value) const {
    if (!key) return false;
    auto it = m_values.find(key);
    if (it == m_values.end()) return false;
    *value = it->second;
    return true;
}

void CCUserDefault::store(const char* key, const std::string& value) {
    if (!key) return;
    m_values[key] = value;
    flush();
}

void CCUserDefault::flush() {
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    tinyxml2::XMLElement* root = doc.NewElement(kRoot);
    doc.InsertEndChild(root);
    for (const auto& kv : m_values) {
        tinyxml2::XMLElement* e = doc.NewElement(kItem);
        e->SetAttribute("key", kv.first.c_str());
        e->SetText(kv.second.c_str());
        root->InsertEndChild(e);
    }
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    const std::string path = getXMLFilePath();
    std::string why;
    // CStrSize counts the terminating zero, hence the minus one.
    if (!ccWriteFileReplacing(path, std::string(printer.CStr(), printer.CStrSize() - 1), &why))
        CCLog("CCUserDefault: settings not saved (%s); %s keeps its previous contents", why.c_str(), path.c_str());
}

bool CCUserDefault::getBoolForKey(const char* key, bool defaultValue) {
    std::string v;
    // Only the exact text "true" reads as true; anything else stored, such as "1", reads as false.
    return lookup(key, &v) ? v == "true" : defaultValue;
}

int CCUserDefault::getIntegerForKey(const char* key, int defaultValue) {
    std::string v;
    // atoi gives 0 for text that is not a number, not the default.
    return lookup(key, &v) ? std::atoi(v.c_str()) : defaultValue;
}

float CCUserDefault::getFloatForKey(const char* key, float defaultValue) {
    std::string v;
    return lookup(key, &v) ? static_cast<float>(std::atof(v.c_str())) : defaultValue;
}

double CCUserDefault::getDoubleForKey(const char* key, double defaultValue) {
    std::string v;
    return lookup(key, &v) ? std::atof(v.c_str()) : defaultValue;
}

std::string CCUserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    std::string v;
    return lookup(key, &v) ? v : defaultValue;
}

void CCUserDefault::setBoolForKey(const char* key, bool value) { store(key, value ? "true" : "false"); }
void CCUserDefault::setIntegerForKey(const char* key, int value) { store(key, std::to_string(value)); }

void CCUserDefault::setFloatForKey(const char* key, float value) {
    char buf[64];
    // Nine significant digits are enough for a float to read back through atof as the same value.
    std::snprintf(buf, sizeof buf, "%.9g", value);
    store(key, buf);
}

void CCUserDefault::setDoubleForKey(const char* key, double value) {
    char buf[64];
    // Seventeen significant digits are enough for a double to read back as the same value.
    std::snprintf(buf, sizeof buf, "%.17g", value);
    store(key, buf);
}

void CCUserDefault::setStringForKey(const char* key, const std::string& value) { store(key, value); }

NS_CC_END
