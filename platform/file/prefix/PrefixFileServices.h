#pragma once
// Linux only: every file service of one prefix, over the prefix's calls. The
// services live as long as this object.

#include "platform/file/FileServices.h"
#include "platform/file/prefix/PathResolver.h"
#include "platform/file/prefix/PrefixDriveCalls.h"
#include "platform/file/prefix/PrefixFileCalls.h"
#include "platform/file/prefix/PrefixFolderCalls.h"
#include "platform/file/prefix/RegistryAnswers.h"
#include "platform/file/prefix/WinePrefix.h"

namespace platform::prefix {

// The prefix's calls, made before the services that use them (a base, so that
// it is built first).
class PrefixCalls {
protected:
    PrefixCalls(const WinePrefix& prefix, const RegistryAnswers* registry);

    PathResolver _resolver;
    PrefixFileCalls _fileCalls;
    PrefixDriveCalls _driveCalls;
    PrefixFolderCalls _folderCalls;
};

class PrefixFileServices : private PrefixCalls, public platform::file::FileServices {
public:
    // registry, when given, must outlive this object.
    explicit PrefixFileServices(const WinePrefix& prefix, const RegistryAnswers* registry = nullptr);
};

}  // namespace platform::prefix
