#include "core/config/DeployConfig.h"

#include <cstdlib>

namespace {

const char kBuiltInRequestSecret[] = "Kq7fT2mZx9Lr4VbN8wYc3HsJ6dPg1EaU5tRn0XoQiM2kBv7WzLe4F";

std::string fromEnv(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

}  // namespace

namespace DeployConfig {

std::string requestSecret() { return fromEnv("CLIENT_REQUEST_SECRET", kBuiltInRequestSecret); }

std::string caFile() { return fromEnv("CLIENT_CA_FILE", ""); }

}  // namespace DeployConfig
