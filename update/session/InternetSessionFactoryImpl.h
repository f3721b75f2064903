#pragma once
// Makes the download sessions of the platform's internet client, every one with
// the settings the factory was made with. The client is set up for the process
// while a factory exists; make the factory before the threads that download.

#include "update/session/InternetSession.h"
#include "update/session/SessionSettings.h"

namespace windows::internet {

class InternetSessionFactoryImpl : public InternetSessionFactory {
public:
    explicit InternetSessionFactoryImpl(const SessionSettings& settings = {});
    ~InternetSessionFactoryImpl() override;
    InternetSessionFactoryImpl(const InternetSessionFactoryImpl&) = delete;
    InternetSessionFactoryImpl& operator=(const InternetSessionFactoryImpl&) = delete;

    std::unique_ptr<InternetSession> createSession(std::size_t bodyLimit) override;

    const SessionSettings& settings() const { return _settings; }

private:
    const SessionSettings _settings;
};

}  // namespace windows::internet
