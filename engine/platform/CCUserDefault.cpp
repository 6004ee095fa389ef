#include "CCUserDefault.h"

#include <tinyxml2.h>

#include <cstdio>
#include <cstdlib>

#include "CCFileUtils.h"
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

const std::string& CCUserDefault::getXMLFilePath() {
    static std::string path;
    path = CCFileUtils::sharedFileUtils()->getWritablePath() + "/UserDefault.xml";
    return path;
}

bool CCUserDefault::isXMLFileExist() { return CCFileUtils::sharedFileUtils()->isFileExist(getXMLFilePath()); }

CCUserDefault::CCUserDefault() { load(); }

void CCUserDefault::load() {
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(getXMLFilePath().c_str()) != tinyxml2::XML_SUCCESS) return;
    tinyxml2::XMLElement* root = doc.FirstChildElement(kRoot);
    if (!root) {
        CCLog("CCUserDefault: %s has no %s element; starting empty", getXMLFilePath().c_str(), kRoot);
        return;
    }
    for (auto* e = root->FirstChildElement(kItem); e; e = e->NextSiblingElement(kItem)) {
        const char* key = e->Attribute("key");
        if (!key) continue;
        m_values[key] = e->GetText() ? e->GetText() : "";
    }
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
    std::string path = getXMLFilePath();
    std::string temp = path + ".tmp";
    if (doc.SaveFile(temp.c_str()) != tinyxml2::XML_SUCCESS || std::rename(temp.c_str(), path.c_str()) != 0) {
        CCLog("CCUserDefault: cannot write %s", path.c_str());
        std::remove(temp.c_str());
    }
}

bool CCUserDefault::getBoolForKey(const char* key, bool defaultValue) {
    std::string v;
    return lookup(key, &v) ? v == "true" : defaultValue;
}

int CCUserDefault::getIntegerForKey(const char* key, int defaultValue) {
    std::string v;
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
    std::snprintf(buf, sizeof buf, "%.9g", value);
    store(key, buf);
}

void CCUserDefault::setDoubleForKey(const char* key, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", value);
    store(key, buf);
}

void CCUserDefault::setStringForKey(const char* key, const std::string& value) { store(key, value); }

NS_CC_END
