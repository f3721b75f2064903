// Linux only: the file services of a prefix, wired together.
#include "platform/file/prefix/PrefixFileServices.h"

namespace platform::prefix {

PrefixCalls::PrefixCalls(const WinePrefix& prefix, const RegistryAnswers* registry)
    : _resolver(prefix),
      _fileCalls(_resolver),
      _driveCalls(prefix, registry),
      _folderCalls(prefix, _resolver, registry) {}

PrefixFileServices::PrefixFileServices(const WinePrefix& prefix, const RegistryAnswers* registry)
    : PrefixCalls(prefix, registry),
      FileServices(PrefixCalls::_fileCalls, PrefixCalls::_driveCalls, PrefixCalls::_folderCalls) {}

}  // namespace platform::prefix
