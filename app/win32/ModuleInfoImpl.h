#pragma once
// Windows only: the program file's path as GetModuleFileNameA names it.

#include "app/ModuleInfo.h"

namespace com::quorvex::products::tamblix {

class ModuleInfoImpl : public ModuleInfo {
public:
    std::string getModuleFileName() override;
};

}  // namespace com::quorvex::products::tamblix
