// ForegroundEvents.h: what the system under test tells a foreground event
// hook, for the contract tests of the win events section. Windows tells every
// change; a system that departs from it says so here. Each backend has its
// own file in tests/contract/events.
#pragma once

#include <string>

namespace contract {

// True where every change of the foreground window is told, as on Windows.
// False, with the departure in *why, where the system accepts the hook and
// tells nothing.
bool ForegroundChangesAreTold(std::string* why);

}  // namespace contract
