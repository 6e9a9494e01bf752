// The settable proximity state.
#include "media/audio/ProximitySensor.h"

#include "foundation/NSNotificationCenter.h"

// Created on first use and not deleted, so callers running during process exit still find it.
ProximitySensor& ProximitySensor::shared() {
    static ProximitySensor* sensor = new ProximitySensor();
    return *sensor;
}

void ProximitySensor::setProximityMonitoringEnabled(bool enabled) {
    enabled_ = enabled;
}

// A change seen while monitoring is off is stored silently. near_ is set before the post, so
// observers read the new state.
void ProximitySensor::setObjectNear(bool near) {
    if (near == near_)
        return;
    near_ = near;
    if (enabled_)
        NSNotificationCenter::defaultCenter().postNotificationName(UIDeviceProximityStateDidChangeNotification);
}

void ProximitySensor::reset() {
    enabled_ = false;
    near_ = false;
}
