// Windows only: the factory of the WinINet sessions; WinINet needs no set-up of
// its own.
#include "update/session/InternetSessionFactoryImpl.h"

#include "update/session/InternetSessionImpl.h"

namespace windows::internet {

InternetSessionFactoryImpl::InternetSessionFactoryImpl(const SessionSettings& settings) : _settings(settings) {}

InternetSessionFactoryImpl::~InternetSessionFactoryImpl() = default;

std::unique_ptr<InternetSession> InternetSessionFactoryImpl::createSession(std::size_t bodyLimit) {
    return std::make_unique<InternetSessionImpl>(_settings, bodyLimit);
}

}  // namespace windows::internet
