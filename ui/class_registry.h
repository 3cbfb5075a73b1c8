#pragma once

#include <string_view>
#include <vector>

#include "ui/property_table.h"

namespace nuvek {

// The classes a stream may name. Lookups compare names without regard to case.
void RegisterClass(const TClassInfo& Class);
// Null when no class of that name is registered.
const TClassInfo* FindClass(std::string_view Name);
// Every registered class in registration order.
std::vector<const TClassInfo*> RegisteredClasses();

// The library's streamable classes, registered by the registry itself before its first
// use. Each control class adds its line in standard_classes.cpp.
std::vector<const TClassInfo*> StandardClasses();

}  // namespace nuvek
