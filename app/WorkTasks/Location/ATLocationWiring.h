// The location screens' part of the composition root: fixes carry the city of the generated map, a tap on a
// location row opens the place map, and the conversation's location item opens the location picker. Installed
// once by the app's start-up (and by app-level tests the same way). Main thread only.
#pragma once

class ATLocationWiring {
public:
    static void install();
};
