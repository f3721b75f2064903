// Linux only: the factory of the libcurl sessions.
#include "update/session/InternetSessionFactoryImpl.h"

#include <curl/curl.h>

#include "update/session/InternetSessionImpl.h"

namespace windows::internet {

InternetSessionFactoryImpl::InternetSessionFactoryImpl(const SessionSettings& settings) : _settings(settings) {
    // curl_global_init sets up libcurl's process-wide state, SSL included, and is not thread-safe,
    // hence a factory made before the downloading threads; the destructor undoes it.
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

InternetSessionFactoryImpl::~InternetSessionFactoryImpl() { curl_global_cleanup(); }

std::unique_ptr<InternetSession> InternetSessionFactoryImpl::createSession(std::size_t bodyLimit) {
    return std::make_unique<InternetSessionImpl>(_settings, bodyLimit);
}

}  // namespace windows::internet
