// The conversation with the platform's customer service, opened from the report rows and the report detail: the
// stored contact of the signed-in account's official group and user ids (64-bit), else a contact made from the
// account's official fields (not stored). Nothing happens while nobody is signed in.
// Main thread only.
#pragma once

class UINavigationController;

void ATRecommendOpenServiceChat(UINavigationController* navCtl);
