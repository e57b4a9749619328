#pragma once
// Build settings and secrets, from the environment or the private settings file; never logged.

#include <string>

namespace kivora::mobile {

class NetworkSettings {
public:
    // A JSON object in the private storage whose members are named like the variables below.
    static constexpr const char* FILE_NAME = "settings.json";
    static constexpr const char* SERVER_URL = "LUMENFIND_NET_URL";
    static constexpr const char* APP_SECRET = "LUMENFIND_APP_SECRET";
    static constexpr const char* APP_ID = "LUMENFIND_APP_ID";
    static constexpr const char* ANALYTICS_KEY = "LUMENFIND_ANALYTICS_KEY";

    static constexpr int DEFAULT_APP_ID = 488;
    static constexpr const char* SERVLET_PATH = "/MobileNetwork/JsonRpcServlet";

    // The environment variable when set and non-empty, else the file's member, else "".
    static std::string get(const std::string& name);

    static int appId();
    static std::string appSecret();
    static std::string analyticsKey();
    // The servlet address on the configured server, or "" when none is set or it is not http(s).
    static std::string serverUrl();

    // "http://host:port" gains the servlet path; an address that already ends in it is kept.
    static std::string withServletPath(std::string base);
};

} // namespace kivora::mobile
