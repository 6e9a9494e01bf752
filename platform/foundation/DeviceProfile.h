// DeviceProfile: the phone this process pretends to be (model, system, idiom, per-vendor identifier).
//
// The defaults describe an iPhone 11 ("iPhone12,1") on iOS 14.2. The per-vendor identifier is an upper-case UUID
// text made on first use and kept in <library>/DeviceProfile.json, so it is the same after a relaunch and new for a
// new sandbox. Tests change the profile for a scope with DeviceProfile::Override, which puts the previous one back.
// Thread-safe.
#pragma once

#include <optional>
#include <string>

class DeviceProfile {
public:
    enum class Idiom { Phone, Pad };

    struct Values {
        std::string modelIdentifier = "iPhone12,1"; // the system's "hw.machine"
        std::string model = "iPhone";
        std::string name = "iPhone";
        std::string systemName = "iOS";
        std::string systemVersion = "14.2";
        Idiom idiom = Idiom::Phone;
        // When set, identifierForVendor() answers this instead of the kept identifier.
        std::optional<std::string> fixedIdentifierForVendor;
        // False makes identifierForVendor() answer std::nullopt, as the platform may before first unlock.
        bool identifierForVendorAvailable = true;
    };

    static Values current();
    static void set(const Values& values);

    static std::string modelIdentifier();
    static std::string model();
    static std::string name();
    static std::string systemName();
    static std::string systemVersion();
    static Idiom idiom();
    // An upper-case UUID text ("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"), or std::nullopt when unavailable.
    static std::optional<std::string> identifierForVendor();

    // Makes a UUID text (version 4, random, upper case).
    static std::string makeUUID();

    // Installs `values` for the guard's lifetime.
    class Override {
    public:
        explicit Override(const Values& values);
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

    private:
        Values previous_;
    };
};
