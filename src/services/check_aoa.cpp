/*
 * Requests the app-open ad at start, if a bridge exists.
 */
#include "services/check_aoa.h"

#include "services/orvane_bridge.h"

namespace fw {

void CheckAOA::Start() {
    if (OrvaneBridge::instance) OrvaneBridge::instance->ShowAppOpen();
}

}  // namespace fw
