/*
 * Runs the product's start-up under one set of handlers. startProduct wraps runGuarded, which
 * builds every service as a local in dependency order, prepares the definitions and the vendor
 * key, and passes a StartedProduct of references to the main job. Because those objects are all
 * locals of runGuarded, they are gone before a handler shows the error. The notifier outlives them
 * and keeps the product name if loading got that far. Each empty hook of StartupSettings falls
 * back to the platform's default.
 */
#include "app/Startup.h"

#include "engine/FrameworkInfo.h"
#include "engine/ProductFiles.h"
#include "engine/TamblixEngineImpl.h"
#include "engine/plugins/ProductLogFolder.h"
#include "platform/registry/RegistryConstants.h"
#include "platform/util/parser/ArgumentParserHelpers.h"
#include "platform/xml/ComInitializer.h"
#include "platform/xml/XmlExceptions.h"
#include "update/TamblixUpdateImpl.h"
#include "update/compression/ZlibUncompressionStream.h"
#include "update/install/DefinitionsInstall.h"
#include "update/signature/MsCheckSignature.h"

namespace com::quorvex::products::tamblix {

namespace {

std::vector<char> readPublicKey(MachineServices& machine) {
    // A key file that cannot be opened throws out of start-up before the engine is made.
    const auto stream = machine.openBinaryStream(files::PUBLIC_KEY);
    return stream->read(0);
}

// Makes sure HKEY_CURRENT_USER\Software\<vendor> exists; the key made is closed at once.
void prepareVendorKey(windows::registry::RegistryService& registry) {
    // Create-subkey access on Software is all that is needed to add the vendor key under it.
    const auto software =
        registry.openKey(windows::registry::ROOT_CURRENT_USER, "Software", windows::registry::ACCESS_CREATE_SUB_KEY);
    const auto writer = registry.createWriter(software.get());
    writer->createSubkey(VENDOR_KEY_NAME, windows::registry::ACCESS_QUERY_VALUE).reset();
}

// The path ends in a backslash, the form the settings factory is given below.
std::string vendorKeyPath() { return std::string("HKEY_CURRENT_USER\\Software\\") + VENDOR_KEY_NAME + "\\"; }

// Everything start-up makes lives here, so that it is destroyed in reverse order
// before the caller's handlers show a failure.
int runGuarded(const StartupSettings& settings, MessageNotifier& notifier, const MainJob& mainJob) {
    const windows::com::ComInitializer com;
    const util::CommandLine commandLine(settings.commandLine);
    // The command line is parsed either way; only the rule that reads it can be replaced.
    const bool debug = settings.debugMode ? settings.debugMode(commandLine) : isDebugCommandLine(commandLine);

    const std::unique_ptr<MachineServices> machine =
        settings.makeMachine ? settings.makeMachine() : makeMachineServices();
    const std::string programFolder =
        util::parser::ArgumentParserHelpers::directoryOf(machine->moduleInfo().getModuleFileName());
    // From here on, relative paths resolve against the program's own folder, not the folder the
    // process was started in.
    machine->currentDirectory().setCurrentDirectory(programFolder);

    const std::unique_ptr<windows::internet::InternetSessionFactory> sessions =
        settings.makeSessions ? settings.makeSessions() : machine->makeSessionFactory();
    encryption::pki::MsCheckSignature signatureCheck;
    // The updater borrows the sessions, the remover and signatureCheck. All are declared before
    // it, so they are destroyed after it.
    TamblixUpdateImpl updater(*sessions, machine->fileRemover(), signatureCheck);
    compression::ZlibUncompressionStream uncompressor;
    // services refers to updater and uncompressor, so both stay alive for as long as the engine
    // that is built over services.
    const EngineServices services = machine->engineServices(updater, uncompressor);
    // An install of new definitions that was interrupted is finished or dropped
    // before anything reads them, and what its writes left halfway is removed.
    install::removeInstallTemporaries(*services.finder, *services.remover);
    install::completeInstall(*services.reader, *services.writer, *services.remover, *services.fileExists);
    TamblixEngineImpl engine(services, {debug, readPublicKey(*machine)});

    // Debug mode switches both definition files, while the signature file is the same in either
    // mode.
    const auto definitions = machine->openBinaryStream(debug ? files::DEBUG_DEFINITIONS : files::DEFINITIONS);
    const auto permanentDefinitions =
        machine->openBinaryStream(debug ? files::DEBUG_PERMANENT_DEFINITIONS : files::PERMANENT_DEFINITIONS);
    const auto signature = machine->openBinaryStream(files::DEFINITIONS_SIGNATURE);
    // The streams are passed as definitions, signature, permanent definitions, which is not the
    // order in which they were opened.
    engine.loadDefinitionFiles(*definitions, *signature, *permanentDefinitions);
    // From this point on, a failure's error box is captioned with the product's name.
    notifier.setProductName(engine.getProductName());
    // This needs the product name, so it can only run after the definitions are loaded.
    removeLogFolderTemporaries(*services.folders, *services.finder, *services.remover, engine.getProductName());

    // The key must exist before the settings store is made over its path.
    prepareVendorKey(*services.registry);
    util::tinyconfig::TinyConfigFactory settingsFactory(*services.registry);
    const auto settingsStore = settingsFactory.createTinyConfig(vendorKeyPath());

    // Every reference in product points to a local of this function, valid until mainJob returns.
    StartedProduct product{engine, programFolder, *settingsStore, notifier, debug, *services.reader};
    // Without a main job, a start-up that gets this far exits with 0.
    return mainJob ? mainJob(product) : 0;
}

}  // namespace

bool isDebugCommandLine(const util::CommandLine& commandLine) {
    // Exactly one argument is required: "debug" followed by more arguments, or "Debug", leaves
    // debug mode off.
    return commandLine.getArgc() == 2 && std::string(commandLine.getArgv()[1]) == "debug";
}

std::string xmlFailureText(const std::string& message) {
    return "An exception occured when reading or parsing the XML file: " + message;
}

std::string failureText(const std::string& message) { return "An exception occured: " + message; }

std::string unexpectedFailureText() {
    return "An unexpected exception occured. Please contact " + supportContact() +
           " and include this message.\nTamblix Framework " + " v" + frameworkVersion() + "\n";
}

// A code returned by the main job passes through unchanged. The handlers are tried in order: XML
// errors, then the framework's exceptions, then anything else.
int startProduct(const StartupSettings& settings, MessageDisplay& display, const MainJob& mainJob) {
    MessageNotifier notifier(display);
    try {
        return runGuarded(settings, notifier, mainJob);
    } catch (const windows::com::xml::XMLException& e) {
        notifier.showError(xmlFailureText(e.getMessage()));
    } catch (const exceptions::Exception& e) {
        notifier.showError(failureText(e.getMessage()));
    } catch (...) {
        notifier.showError(unexpectedFailureText());
    }
    // This is reached only through a handler, whether the failure came from start-up or from the
    // main job.
    return settings.failureExitCode;
}

}  // namespace com::quorvex::products::tamblix
