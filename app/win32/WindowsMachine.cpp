// Windows only: the services of the running machine, made together.
#include "app/win32/WindowsMachine.h"

#include <ios>

#include "app/InternetSettings.h"
#include "app/win32/MessageBoxDisplay.h"
#include "update/session/InternetSessionFactoryImpl.h"

namespace com::quorvex::products::tamblix {

WindowsMachine::WindowsMachine() : _archives(_files.fileCalls()), _zip(_archives) {}

EngineServices WindowsMachine::engineServices(TamblixUpdate& updater, compression::UncompressionStream& uncompressor) {
    return {.registry = _registry,
            .updater = updater,
            .reader = _files.fileReader(),
            .writer = _files.fileWriter(),
            .fileExists = _files.fileExistsQuery(),
            .remover = _files.fileRemover(),
            .dirExists = _files.directoryExistsQuery(),
            .driveType = _files.driveTypeQuery(),
            .finder = _files.fileFinder(),
            .drives = _files.driveEnumerator(),
            .dirCreator = _files.directoryCreator(),
            .folders = _files.folders(),
            .uncompressor = uncompressor,
            .ticks = _ticks,
            .localTime = _localTime,
            .zip = _zip};
}

std::unique_ptr<platform::file::IStream> WindowsMachine::openBinaryStream(const std::string& path) {
    return _files.openStream(path, std::ios::binary);
}

std::unique_ptr<windows::internet::InternetSessionFactory> WindowsMachine::makeSessionFactory() {
    // The proxy of the user's Internet Settings as they are when start-up asks.
    return std::make_unique<windows::internet::InternetSessionFactoryImpl>(
        windows::internet::SessionSettings{.proxy = readProxySettings(_registry)});
}

std::unique_ptr<MachineServices> makeMachineServices() { return std::make_unique<WindowsMachine>(); }

std::unique_ptr<MessageDisplay> makeErrorDisplay() { return std::make_unique<MessageBoxDisplay>(); }

}  // namespace com::quorvex::products::tamblix
