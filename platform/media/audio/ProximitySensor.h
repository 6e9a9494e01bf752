// The proximity sensor: whether something (an ear) is near the screen, as a state that tests and the desktop run
// set, since this machine has no sensor.
//
// While monitoring is enabled, a change of the state posts UIDeviceProximityStateDidChangeNotification on the
// default centre, synchronously on the calling thread. proximityState() reads NO while monitoring is off, as the
// platform's device does. Main thread only.
#pragma once

#include <string>

inline const std::string UIDeviceProximityStateDidChangeNotification = "UIDeviceProximityStateDidChangeNotification";

class ProximitySensor {
public:
    static ProximitySensor& shared();

    bool isProximityMonitoringEnabled() const { return enabled_; }
    void setProximityMonitoringEnabled(bool enabled);
    bool proximityState() const { return enabled_ && near_; }

    // What the sensor sees.
    void setObjectNear(bool near);
    void reset();

private:
    ProximitySensor() = default;
    bool enabled_ = false;
    bool near_ = false;
};
