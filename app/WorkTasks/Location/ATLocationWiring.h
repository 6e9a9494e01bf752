// The location screens' part of the composition root: fixes carry the city of the generated map and a tap on a
// location row opens the place map (install, once by the app's start-up and by app-level tests the same way); in
// the app's conversation context, location rows draw their place with the map kit and the location item opens the
// location picker (useInConversation). Main thread only.
#pragma once

struct IDConversationContext;

class ATLocationWiring {
public:
    static void install();
    static void useInConversation(IDConversationContext& context);
};
