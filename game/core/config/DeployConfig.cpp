/*
 * Resolves each deployment setting in order: a non-empty environment variable, then a non-empty
 * value from the key = value file named by CLIENT_CONFIG, then the built-in value. The file is
 * parsed once per path and cached behind a mutex. A change of CLIENT_CONFIG rereads it at the next
 * lookup, and reload forces a reread. rebase replaces a URL's scheme and host with the configured
 * server URL.
 */
#include "core/config/DeployConfig.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>

namespace {

const char kBuiltInRequestSecret[] = "Kq6cN9uUz7Ut5HjZ0wCx9HrR5aTq1HpX5lAo5GjKmQ8qNv2ZrOv6F";

// A setting's file key, its environment variable and its fallback when neither gives a non-empty
// value.
struct Setting {
    const char* key;
    const char* env;
    const char* builtIn;
};

const Setting kRequestSecret{"request_secret", "CLIENT_REQUEST_SECRET", kBuiltInRequestSecret};
const Setting kCaFile{"ca_file", "CLIENT_CA_FILE", ""};
const Setting kServerUrl{"server_url", "CLIENT_SERVER_URL", ""};
const Setting kChannelTag{"channel_tag", "CLIENT_CHANNEL_TAG", "desktop"};
const Setting kAccount{"account", "CLIENT_ACCOUNT", "player"};
const Setting kScriptKey{"script_key", "CLIENT_SCRIPT_KEY", "7qwFen"};
// Every key the file may hold; knownKey rejects any other key.
const Setting* const kSettings[] = {&kRequestSecret, &kCaFile, &kServerUrl, &kChannelTag, &kAccount, &kScriptKey};

// The file's values; this code is below the engine, so it reports on
// stderr as the local server does.
struct FileValues {
    std::mutex mutex;
    bool read = false;
    std::string path;
    std::map<std::string, std::string> values;
};

FileValues& fileValues() {
    // A function-local static is constructed once, even when the first calls come from several
    // threads.
    static FileValues file;
    return file;
}

std::string trim(const std::string& text) {
    // Spaces, tabs and carriage returns are trimmed, so files with CRLF line ends parse; an
    // all-blank line gives "".
    const size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    const size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

bool knownKey(const std::string& key) {
    for (const Setting* setting : kSettings)
        if (key == setting->key) return true;
    return false;
}

void readFile(const std::string& path, std::map<std::string, std::string>& out) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "deployment configuration %s cannot be read (CLIENT_CONFIG); built-in values apply\n",
                     path.c_str());
        return;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string text = trim(line);
        // Blank lines and lines starting with '#' after trimming are skipped without a message.
        if (text.empty() || text[0] == '#') continue;
        const size_t equals = text.find('=');
        // A line without '=' gets an empty key, which knownKey rejects, so it is reported like an
        // unknown key.
        const std::string key = equals == std::string::npos ? "" : trim(text.substr(0, equals));
        if (!knownKey(key)) {
            std::fprintf(stderr, "deployment configuration %s:%d skipped: not \"key = value\" with a known key\n",
                         path.c_str(), number);
            continue;
        }
        // A later line with the same key overwrites an earlier one. An empty value is stored, but
        // the lookup then falls back to the built-in value.
        out[key] = trim(text.substr(equals + 1));
    }
}

std::string value(const Setting& setting) {
    const char* env = std::getenv(setting.env);
    // An empty environment variable counts as unset.
    if (env && *env) return env;
    const char* configPath = std::getenv("CLIENT_CONFIG");
    const std::string path = configPath ? configPath : "";
    FileValues& file = fileValues();
    std::lock_guard<std::mutex> lock(file.mutex);
    // The cache holds while the path is unchanged. An unset CLIENT_CONFIG gives an empty path,
    // reads no file and leaves only environment and built-in values.
    if (!file.read || file.path != path) {
        file.values.clear();
        if (!path.empty()) readFile(path, file.values);
        file.path = path;
        file.read = true;
    }
    auto found = file.values.find(setting.key);
    // An empty value in the file falls through to the built-in value.
    return found != file.values.end() && !found->second.empty() ? found->second : setting.builtIn;
}

}  // namespace

namespace DeployConfig {

std::string requestSecret() { return value(kRequestSecret); }
std::string caFile() { return value(kCaFile); }
std::string serverUrl() { return value(kServerUrl); }
std::string channelTag() { return value(kChannelTag); }
std::string account() { return value(kAccount); }
std::string scriptKey() { return value(kScriptKey); }

// Keeps url's path from the first '/' after "://", placed after the configured origin with its
// trailing slashes removed. A url without a path becomes the origin alone. The url is returned
// unchanged when no server URL is set or when it has no "://".
std::string rebase(const std::string& url) {
    std::string origin = serverUrl();
    const size_t scheme = url.find("://");
    if (origin.empty() || scheme == std::string::npos) return url;
    while (!origin.empty() && origin.back() == '/') origin.pop_back();
    const size_t path = url.find('/', scheme + 3);
    return origin + (path == std::string::npos ? std::string() : url.substr(path));
}

// Only marks the cache stale; the file is read again at the next lookup of any setting.
void reload() {
    FileValues& file = fileValues();
    std::lock_guard<std::mutex> lock(file.mutex);
    file.read = false;
    file.values.clear();
}

}  // namespace DeployConfig
