/*
 * Builds the services that every machine makes the same way from a registry and file services it
 * borrows. The constructor joins the archive source to the file layer's calls and the zip reader
 * to that source. engineServices bundles references to these, to the clocks and to the file
 * services' parts, together with the caller's updater and uncompressor. makeSessionFactory reads
 * the proxy from the registry on each call.
 */
#include "app/MachineParts.h"

#include <ios>

#include "app/InternetSettings.h"
#include "update/session/InternetSessionFactoryImpl.h"

namespace com::quorvex::products::tamblix {

// Members are built in declaration order, and _archives is declared before _zip, so the zip reader
// gets an archive source that is already built.
MachineParts::MachineParts(windows::registry::RegistryService& registry, platform::file::FileServices& files)
    : _registry(registry), _files(files), _archives(files.fileCalls()), _zip(_archives) {}

// The returned struct holds references into this object and its borrowed services, so it must not
// outlive them.
EngineServices MachineParts::engineServices(TamblixUpdate& updater, compression::UncompressionStream& uncompressor) {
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

std::unique_ptr<platform::file::IStream> MachineParts::openBinaryStream(const std::string& path) {
    return _files.openStream(path, std::ios::binary);
}

std::unique_ptr<windows::internet::InternetSessionFactory> MachineParts::makeSessionFactory() {
    return std::make_unique<windows::internet::InternetSessionFactoryImpl>(
        windows::internet::SessionSettings{.proxy = readProxySettings(_registry)});
}

}  // namespace com::quorvex::products::tamblix
