#pragma once
// How a failing call of the tree-backed registry becomes an exception: with the
// layer's shared texts (platform/registry/RegistryFailureTexts.h).

#include "platform/registry/RegistryFailureTexts.h"

namespace windows::registry::tree {

using registry::FailureTexts;
using registry::Missing;
using registry::throwRegistryFailure;

}  // namespace windows::registry::tree
