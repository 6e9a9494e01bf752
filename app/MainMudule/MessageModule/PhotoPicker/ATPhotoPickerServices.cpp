// The picker's installed services.
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerServices.h"

// Hands out one function-local static instance, built on first call.
ATPhotoPickerServices& ATPhotoPickerServices::shared() {
    static ATPhotoPickerServices services;
    return services;
}
