// The hand-off to the phone's own maps app: placemarks, map items and the launch. There is no maps app on the
// desktop, so a launch is recorded (items and options) for the app's log and for tests, and answers true.
// Main thread only.
#pragma once

#include "kits/location/CLLocation.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

inline const std::string MKLaunchOptionsDirectionsModeKey = "MKLaunchOptionsDirectionsModeKey";
inline const std::string MKLaunchOptionsDirectionsModeDriving = "MKLaunchOptionsDirectionsModeDriving";
inline const std::string MKLaunchOptionsShowsTrafficKey = "MKLaunchOptionsShowsTrafficKey";

class MKPlacemark {
public:
    MKPlacemark(CLLocationCoordinate2D coordinate, std::optional<nlohmann::json> addressDictionary = std::nullopt)
        : coordinate_(coordinate), address_(std::move(addressDictionary)) {}
    CLLocationCoordinate2D coordinate() const { return coordinate_; }
    const std::optional<nlohmann::json>& addressDictionary() const { return address_; }

private:
    CLLocationCoordinate2D coordinate_;
    std::optional<nlohmann::json> address_;
};

class MKMapItem {
public:
    explicit MKMapItem(std::shared_ptr<MKPlacemark> placemark) : placemark_(std::move(placemark)) {}
    // The member's current position.
    static std::shared_ptr<MKMapItem> mapItemForCurrentLocation();
    bool isCurrentLocation() const { return !placemark_; }
    const std::shared_ptr<MKPlacemark>& placemark() const { return placemark_; }
    std::string name;

    struct Launch {
        std::vector<std::shared_ptr<MKMapItem>> items;
        nlohmann::json options;
    };
    static bool openMapsWithItems(const std::vector<std::shared_ptr<MKMapItem>>& items, const nlohmann::json& options);
    static const std::vector<Launch>& recordedLaunches();
    static void clearRecordedLaunches();

private:
    MKMapItem() = default;
    std::shared_ptr<MKPlacemark> placemark_;
};
